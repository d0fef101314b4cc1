// While it lives, a write that would make a file larger than `bytes` fails
// (EFBIG) instead of raising SIGXFSZ: a full disk, in effect, for this
// process and the programs it starts. Windows has no such limit of a
// process: a test that needs it skips there (TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <stdexcept>
#else
#include <csignal>
#include <sys/resource.h>
#endif

#ifdef _WIN32
#define TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                      \
    GTEST_SKIP() << "Windows has no per-process file size limit to stand in for a full disk"
#else
#define TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT() static_cast<void>(0)
#endif

namespace tarvel::test {

#ifdef _WIN32
inline constexpr unsigned long long kNoFileSizeLimit = ~0ull;

class FileSizeLimit {
  public:
    // Never reached: the tests that need it skip first.
    explicit FileSizeLimit(unsigned long long) {
        throw std::logic_error("no per-process file size limit on Windows");
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};
#else
inline constexpr rlim_t kNoFileSizeLimit = RLIM_INFINITY;

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old);
        rlimit limited = Old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};
#endif

} // namespace tarvel::test
