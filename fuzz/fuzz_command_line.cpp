// Splits arbitrary text (one byte per character) by the Windows
// command-line rules. Text without quotes or backslashes splits at blanks
// and tabs alone; and the arguments, quoted as a program would quote them
// to pass them on, split back to themselves.
#include "platform/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvel;

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::vector<std::u16string> splitAtBlanks(std::u16string_view text) {
    std::vector<std::u16string> args;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            args.emplace_back(text.substr(start, i - start));
    }
    return args;
}

// Quotes an argument so that the rules give it back: in quotes when it is
// empty or holds a blank, a tab or a quote; backslashes doubled before a
// quote and before the closing quote.
std::u16string quote(std::u16string_view arg) {
    if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string_view::npos)
        return std::u16string(arg);
    std::u16string out = u"\"";
    size_t backslashes = 0;
    for (char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            out.append(backslashes * 2 + 1, u'\\');
        else
            out.append(backslashes, u'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(data, data + size);
    const std::vector<std::u16string> args = SplitWindowsArguments(text);
    if (text.find_first_of(u"\"\\") == std::u16string::npos)
        check(args == splitAtBlanks(text));

    std::u16string joined;
    for (const std::u16string& arg : args) {
        if (!joined.empty())
            joined += u' ';
        joined += quote(arg);
    }
    check(SplitWindowsArguments(joined) == args);
    return 0;
}
