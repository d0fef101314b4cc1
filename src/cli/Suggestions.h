// "did you mean ...?" for a word the command line does not know.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvel::cli {

// The candidate nearest to `word`: a few letters typed wrong, left out,
// added or swapped (without regard to ASCII case), or the one candidate
// that `word` begins. Nothing when none is near enough to be meant.
std::optional<std::string> Nearest(std::string_view word, std::span<const std::string> candidates);

// "; did you mean \"<nearest>\"?" for the end of an error message, or
// empty text.
std::string DidYouMean(std::string_view word, std::span<const std::string> candidates);

} // namespace tarvel::cli
