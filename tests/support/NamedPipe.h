// A named pipe for the tests of special files. Whatever waits on it (an open
// or a read that does not give up) is let go after a few seconds by a writer
// that opens and closes it, so that such a fault fails the test with an empty
// read instead of hanging it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace tarvel::test {

class NamedPipe {
  public:
    explicit NamedPipe(std::string path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return Path; }
    // Stops the writer, and tells whether it found someone holding the pipe
    // open for reading: a reader that waited on it (or never closed it).
    bool ReleasedAReader();

  private:
    std::string Path;
    std::atomic<bool> Done{false};
    std::atomic<bool> Released{false};
    std::thread Releaser;
};

} // namespace tarvel::test
