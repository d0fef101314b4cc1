/*
 * Starts a private Xvfb server with an openbox window manager on it for the test program, and
 * stops both when the object is destroyed. The constructor makes a pipe and hands only its write
 * end to Xvfb, then reads back the display number Xvfb writes there. It sets DISPLAY so that
 * openbox and later XTool calls reach that server, then polls the root window with xprop until the
 * manager has announced itself. Any failing step stores its reason in Failure and returns early,
 * and the destructor stops the manager before the server.
 */
#include "XDisplay.h"

#include "support/RunProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvel::test {

namespace {

// Descriptors without close-on-exec are inherited: Xvfb's number pipe.
pid_t Spawn(const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The children's standard streams go to /dev/null, so nothing Xvfb or openbox prints reaches
    // the test program's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0]. A nonzero result means no child exists, and -1 tells
    // Stop there is nothing to end. The argv pointers point into command's strings, which outlive
    // the call.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid) {
    // A failed or never-made spawn leaves pid at -1, so the destructor can call Stop for both
    // children without checking first.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Xvfb writes the number of the display it took, then a line break.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    // Xvfb gets up to 20 seconds. Each poll waits at most 200 ms, so the deadline is checked at
    // least that often. A poll timeout (0) or error (-1) just loops again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 200) <= 0)
            continue;
        char c = 0;
        // The constructor closes its own copy of the write end. EOF here therefore means Xvfb
        // closed or exited without finishing the line, and that ends the wait.
        if (::read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return number;
        number += c;
    }
    // A timeout, or digits without a closing line break, give an empty string, which the
    // constructor treats as a failed start.
    return {};
}

} // namespace

std::string XTool(const std::string& tool, const std::vector<std::string>& arguments) {
    // The tool path is fixed under /usr/bin rather than searched, and only the tool's standard
    // output is kept.
    return RunProgram("/usr/bin/" + tool, arguments).Out;
}

XDisplay::XDisplay() {
    int numberPipe[2];
    // O_CLOEXEC keeps both ends out of every child by default; only the write end is opened up
    // below.
    if (::pipe2(numberPipe, O_CLOEXEC) != 0) {
        Failure = "no pipe for Xvfb";
        return;
    }
    // Only the writing end goes to the server.
    ::fcntl(numberPipe[1], F_SETFD, 0);
    // -displayfd makes Xvfb choose a free display itself and report it on that descriptor, so no
    // display number is fixed here.
    Server = Spawn({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0",
                    "1600x1200x24", "-nolisten", "tcp"});
    ::close(numberPipe[1]);
    const std::string number = Server > 0 ? ReadDisplayNumber(numberPipe[0]) : std::string();
    ::close(numberPipe[0]);
    if (number.empty()) {
        Failure = "Xvfb did not start (install the xvfb package)";
        return;
    }
    DisplayName = ":" + number;
    ::setenv("DISPLAY", DisplayName.c_str(), 1);
    Manager = Spawn({"openbox", "--sm-disable"});
    if (Manager <= 0) {
        Failure = "openbox did not start (install the openbox package)";
        return;
    }
    // The manager announces itself on the root window once it runs.
    for (int tries = 0; tries < 100; ++tries) {
        // xprop prints "window id" only once the manager has set this root property. 100 tries at
        // 100 ms give it about 10 seconds.
        if (XTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
            std::string::npos)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // On this timeout both processes are still running; the destructor ends them.
    Failure = "openbox did not take the screen";
}

XDisplay::~XDisplay() {
    // Stop sends SIGTERM and waits for the process, so the manager is gone before its server is
    // terminated.
    Stop(Manager);
    Stop(Server);
}

} // namespace tarvel::test
