// Which texts the driver reads as numbers, for the analog output's box: the
// panel writes what the driver would read, and says so in words when the
// driver would read a text as 0 without its being a number.
#pragma once

#include <string>

namespace panel {

// Reads a text by the driver's own rule (the conversion the driver
// exports); returns false when the text is no number under that rule, and
// the driver would read it as 0.
bool read_number_text(const std::string& text, double* value);

// Says in a few words why a text is no number: "a comma is no decimal
// point: 3.5", "a blank after the number", "no digits".
std::string why_not_a_number(const std::string& text);

}  // namespace panel
