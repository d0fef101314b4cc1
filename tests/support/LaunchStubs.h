// Stub programs for the tests of starting programs and opening addresses:
// programs that write down how they were started (shell scripts on Linux,
// copies of a recording program on Windows), and a PATH override that puts
// a folder of such stubs first.
#pragma once

#include "platform/Unicode.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvel::test {

// Sets PATH for the life of the object and puts the old value back.
class PathOverride {
  public:
    explicit PathOverride(const std::string& value) {
        if (const char* old = std::getenv("PATH"))
            Old = old;
        set(value.c_str());
    }
    ~PathOverride() { set(Old ? Old->c_str() : nullptr); }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

  private:
    static void set(const char* value) {
#ifdef _WIN32
        ::_putenv_s("PATH", value ? value : "");
#else
        if (value)
            ::setenv("PATH", value, 1);
        else
            ::unsetenv("PATH");
#endif
    }

    std::optional<std::string> Old;
};

// How a stub was started, as it wrote it down.
struct StubRecord {
    long Pid = 0;
    long Session = 0;
    std::string Folder;            // its working folder, links resolved
    std::vector<std::string> Argv; // $0 and every argument
};

// Writes an executable stub `name` under `dir` that records into
// `recordPath`. The record appears whole (written aside, then renamed), so a
// reader never sees half of it.
inline std::string WriteRecordingStub(const TempDir& dir, const std::string& name,
                                      const std::string& recordPath) {
#ifdef _WIN32
    const std::string path = dir.write(name, ReadBytes(TARVEL_START_RECORDER));
    dir.write(name + ".record", recordPath);
    return path;
#else
    const std::string script = "#!/bin/sh\n"
                               "PATH=/usr/bin:/bin\n"
                               "out='" +
                               recordPath +
                               "'\n"
                               "{\n"
                               "  echo $$\n"
                               "  cut -d' ' -f6 /proc/$$/stat\n"
                               "  pwd -P\n"
                               "  for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                               "} > \"$out.part\" && mv \"$out.part\" \"$out\"\n";
    const std::string path = dir.write(name, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
#endif
}

// The stub's record once it is there, or nothing after `timeout`. Under
// Wine a record just moved into place can refuse to open for a moment; it
// is read again until it opens with its process, session and folder lines.
inline std::optional<StubRecord>
WaitForRecord(const std::string& recordPath,
              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<StubRecord> seen;
    for (;;) {
        if (std::filesystem::exists(NativePath(recordPath))) {
            std::ifstream in(NativePath(recordPath));
            StubRecord record;
            std::string pid, session;
            if (std::getline(in, pid) && std::getline(in, session) &&
                std::getline(in, record.Folder)) {
                record.Pid = std::atol(pid.c_str());
                record.Session = std::atol(session.c_str());
                std::string line;
                while (std::getline(in, line))
                    record.Argv.push_back(line);
                return record;
            }
            seen = record;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Whether a record appears within a short while; for checks that nothing
// was started through a real stub.
inline bool RecordAppears(const std::string& recordPath) {
    return WaitForRecord(recordPath, std::chrono::milliseconds(300)).has_value();
}

// A file with the DOS and PE signatures where Windows looks for them.
inline std::string WindowsExecutableBytes() {
    std::string bytes(0x80, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = 0x40;
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    return bytes;
}

inline std::string Canonical(const std::string& path) {
    return Utf16ToUtf8(std::filesystem::canonical(NativePath(path)).u16string());
}

} // namespace tarvel::test
