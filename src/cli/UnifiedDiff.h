// A unified diff (three lines of context) between two texts, line by line.
#pragma once

#include <string>
#include <string_view>

namespace tarvel::cli {

// Empty when the texts are equal. Lines end at "\n"; a CR before it is
// shown as part of the line. `oldName` and `newName` head the diff.
std::string UnifiedDiff(std::string_view oldText, std::string_view newText,
                        std::string_view oldName, std::string_view newName);

} // namespace tarvel::cli
