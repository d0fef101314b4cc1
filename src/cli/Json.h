// The little JSON the command line writes: strings escaped, in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarvel::cli {

// The text as a JSON string literal, quotes included.
std::string JsonString(std::u16string_view text);

} // namespace tarvel::cli
