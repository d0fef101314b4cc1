/*
 * Creates a FIFO and a thread that, from three seconds on, tries a nonblocking write open every 20
 * ms, which frees a blocked reader and records that one was there.
 */
#include "support/NamedPipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::test {

NamedPipe::NamedPipe(std::string path) : Path(std::move(path)) {
    EXPECT_EQ(::mkfifo(Path.c_str(), 0644), 0) << Path;
    Releaser = std::thread([this] {
        using namespace std::chrono;
        const auto release = steady_clock::now() + seconds(3);
        while (!Done) {
            std::this_thread::sleep_for(milliseconds(20));
            if (steady_clock::now() < release)
                continue;
            // Succeeds only while someone has the pipe open for reading.
            int fd = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                Released = true;
                ::close(fd);
            }
        }
    });
}

bool NamedPipe::ReleasedAReader() {
    // Set before joining, so the thread leaves its loop within about 20 ms; the destructor's
    // second call finds nothing to join.
    Done = true;
    if (Releaser.joinable())
        Releaser.join();
    return Released;
}

NamedPipe::~NamedPipe() {
    ReleasedAReader();
}

} // namespace tarvel::test
