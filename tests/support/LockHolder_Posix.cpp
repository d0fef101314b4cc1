/*
 * Forks a child that opens or creates the file, takes an exclusive flock, reports '1' or '0'
 * through one pipe, then keeps the lock until the other pipe reaches end of file.
 */
#include "support/LockHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel::test {

LockHolder::LockHolder(const std::string& path) {
    int ready[2], hold[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(hold, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    Pid = ::fork();
    if (Pid == 0) {
        // Only calls that are safe after a fork of a threaded process.
        ::close(ready[0]);
        ::close(hold[1]);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        if (::write(ready[1], &ok, 1) != 1)
            ::_exit(1);
        char byte;
        // Returns only once Release closes the parent's write end.
        while (::read(hold[0], &byte, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    Hold = hold[1];
    char ok = '0';
    // Held stays false after a failed fork, a lost child or a '0'.
    Held = Pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
}

LockHolder::~LockHolder() {
    Release();
}

// Closing Hold first lets the child end, so waitpid returns.
void LockHolder::Release() {
    if (Hold >= 0)
        ::close(Hold);
    Hold = -1;
    if (Pid > 0)
        ::waitpid(Pid, nullptr, 0);
    Pid = -1;
    Held = false;
}

} // namespace tarvel::test
