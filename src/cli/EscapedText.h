// Text for one line of console output.
#pragma once

#include <string>
#include <string_view>

namespace tarvel::cli {

// The UTF-8 text with every control character shown as an escape: CR, LF and
// tab as \r, \n and \t, the other C0 controls and DEL as \xNN, the C1
// controls and the Unicode line and paragraph separators as \uNNNN. A value
// read from a file (a version string, a path) then cannot end its line and
// start a forged one. Other bytes, also those that are not UTF-8, stay.
std::string EscapeControlCharacters(std::string_view text);

} // namespace tarvel::cli
