// A private folder for the fuzz targets that read and write files, on a
// memory file system where there is one, so that the atomic writes' fsync
// costs nothing; and the check that stops the fuzzer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Made at the first use and removed when the fuzzer exits; the path is
// never destroyed, so that the removal at exit can still use it.
inline const std::string& folder() {
    static const std::string& path = *[] {
        auto* made = new std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        *made += "/tarvel-fuzz-XXXXXX";
        check(::mkdtemp(made->data()) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return made;
    }();
    return path;
}

// Writes `bytes` to `name` in the folder and gives the file's path.
inline std::string writeFile(std::string_view name, std::string_view bytes) {
    std::string path = folder() + "/" + std::string(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    check(std::fclose(file) == 0);
    return path;
}

} // namespace fuzz
