// Placeholder until the adapter behaviour tests land.
