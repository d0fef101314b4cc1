// Another process holding an exclusive flock on a file, as a second instance
// of the tool (or a `flock` in a shell) does, until the object goes. Linux
// only: flock is the Linux stand-ins' lock.
#pragma once

#ifndef _WIN32

#include <string>
#include <sys/types.h>

namespace tarvel::test {

class LockHolder {
  public:
    // Returns once the other process holds the lock; `held()` is false when
    // it could not take it.
    explicit LockHolder(const std::string& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return Held; }
    // Lets the lock go and waits for the process to end.
    void Release();

  private:
    pid_t Pid = -1;
    int Hold = -1; // closed to let the process end
    bool Held = false;
};

} // namespace tarvel::test

#endif
