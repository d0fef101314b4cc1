/*
 * Reads tests/data/system-answers.txt once and splits each line that is not blank and does not
 * start with '#' into a kind, its blank-separated fields and the raw text after the second field.
 * Callers filter the answers by kind and decode fields with HexBytes, HexUnits and Unescaped. A
 * bad hexadecimal digit fails the test but decodes as 0, so reading goes on.
 */
#include "support/SystemAnswers.h"

#include "support/Staging.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvel::test {

namespace {

std::vector<SystemAnswer> load() {
    std::vector<SystemAnswer> answers;
    // ReadBytes throws when the file cannot be read.
    std::istringstream lines(ReadBytes(TestDataDir() + "/system-answers.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        SystemAnswer answer;
        std::istringstream words(line);
        words >> answer.Kind;
        for (std::string word; words >> word;)
            answer.Fields.push_back(word);
        // The text after the kind and the first field, blanks kept.
        const size_t first = line.find(' ');
        // For "K f1 a  b", first is 1 and second is 4, so Rest is "a  b" with both blanks kept. A
        // line with fewer than two fields leaves Rest empty.
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos)
            answer.Rest = line.substr(second + 1);
        answers.push_back(std::move(answer));
    }
    // A non-fatal check that the file was read in full.
    EXPECT_GT(answers.size(), 3000u) << "the answers are missing";
    return answers;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    ADD_FAILURE() << "not a hexadecimal digit: " << c;
    return 0;
}

} // namespace

const std::vector<SystemAnswer>& SystemAnswers() {
    // A function-local static: the file is parsed on the first call only, and later calls share
    // the result.
    static const std::vector<SystemAnswer> answers = load();
    return answers;
}

std::vector<SystemAnswer> SystemAnswersOf(std::string_view kind) {
    std::vector<SystemAnswer> found;
    for (const SystemAnswer& answer : SystemAnswers())
        if (answer.Kind == kind)
            found.push_back(answer);
    EXPECT_FALSE(found.empty()) << "no answers of the kind " << kind;
    return found;
}

std::string HexBytes(std::string_view hex) {
    std::string bytes;
    if (hex == "-")
        return bytes;
    // Reads digits in pairs: "41C3" gives 0x41 and 0xC3. A lone trailing digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
    return bytes;
}

std::u16string HexUnits(std::string_view hex) {
    std::u16string units;
    if (hex == "-")
        return units;
    // Reads four digits per unit: "0041D83D" gives 0x0041 and 0xD83D. Fewer than four leftover
    // digits are dropped.
    for (size_t i = 0; i + 3 < hex.size(); i += 4)
        units += static_cast<char16_t>(hexDigit(hex[i]) << 12 | hexDigit(hex[i + 1]) << 8 |
                                       hexDigit(hex[i + 2]) << 4 | hexDigit(hex[i + 3]));
    return units;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'r')
            out += '\r';
        else if (next == 'n')
            out += '\n';
        else if (next == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else
            out += next;
    }
    return out;
}

} // namespace tarvel::test
