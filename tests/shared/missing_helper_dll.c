/* A DLL that a test's DLL imports and that the test keeps out of its way,
   so that the tools must name it as the DLL that was not found. */
__declspec(dllexport) int missing_helper_value(void) { return 7; }
