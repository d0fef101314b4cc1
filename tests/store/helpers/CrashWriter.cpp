// Saves a project and a registry value over and over, steps start, start+1,
// ..., until it is killed, and reports each write done on standard output
// ("p <n>" for the project, "r <n>" for the registry value). The crash
// safety test kills it at random moments. Arguments: project file, start.
#include "helpers/CrashRecord.h"

#include "platform/TRegistry.h"
#include "store/ProjectFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

void report(char what, long n) {
    const std::string line = std::string(1, what) + ' ' + std::to_string(n) + '\n';
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: crash_writer PROJECT-FILE START\n", stderr);
        return 2;
    }
    const std::u16string project = tarvel::U16(argv[1]);
    try {
        for (long n = std::atol(argv[2]);; ++n) {
            tarvel::WriteProjectFile(project, tarvel::test::CrashProject(n));
            report('p', n);
            tarvel::TRegistry registry;
            if (!registry.OpenKey(tarvel::test::kCrashKey, true))
                throw std::runtime_error("the registry key cannot be opened");
            registry.WriteString(tarvel::test::kCrashValue, tarvel::test::CrashState(n));
            report('r', n);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash_writer: %s\n", e.what());
        return 1;
    }
}
