/*
 * Rebuilds the program's arguments from the UTF-16 command line, dropping the program name at
 * index 0 and turning each remaining argument into bytes with FileNameToBytes.
 */
#include "platform/CommandLine.h"

#include "platform/Unicode.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

std::vector<std::string> ProgramArguments(int, char**) {
    const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
    std::vector<std::u16string> split = SplitCommandLine(line ? line : u"");
    std::vector<std::string> arguments;
    for (size_t i = 1; i < split.size(); ++i)
        arguments.push_back(FileNameToBytes(split[i])); // a lone surrogate kept
    return arguments;
}

} // namespace tarvel
