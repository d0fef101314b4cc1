// The answers of the Win32 text and version functions that both builds
// check their functions against (tests/data/system-answers.txt, written by
// scripts/gen-answers.py, which says what each kind of line means).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::test {

struct SystemAnswer {
    std::string Kind;
    std::vector<std::string> Fields; // the rest of the line, split at blanks
    std::string Rest;                // the rest of the line after the second field, as it is
};

// Every answer of the file, in its order; fails the test when it is missing.
const std::vector<SystemAnswer>& SystemAnswers();

// The answers of one kind.
std::vector<SystemAnswer> SystemAnswersOf(std::string_view kind);

// "41C3" as bytes; "-" is none.
std::string HexBytes(std::string_view hex);
// "0041D83D" as UTF-16 units, four digits each; "-" is none.
std::u16string HexUnits(std::string_view hex);
// A C-escaped text (\r, \n, \xHH, \\) as its bytes.
std::string Unescaped(std::string_view text);

} // namespace tarvel::test
