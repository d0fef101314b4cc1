/*
 * Starts a built test program from its staged path and collects what it writes to standard output
 * and standard error through two pipes, until both pipes reach end of file or a deadline passes;
 * on the deadline the child is killed with SIGKILL. RunProgram and RunProgramAppendingTo both go
 * through run(); the appending form opens the given file in the child for standard output, so Out
 * stays empty, and reads kNoInput. KillAfter starts the program with its three streams on
 * /dev/null, kills it after a delay and reports whether SIGKILL ended it.
 */
#include "support/RunProgram.h"

#include "support/Staging.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvel::test {

namespace {

// Builds argv as the program, then each argument, then a null end. The pointers point into the
// given strings, so those must live until posix_spawn returns. The const_cast is needed only
// because posix_spawn takes char*.
std::vector<char*> argumentVector(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// `built` as the tests reach it (Staged).
ProgramRun run(const std::string& built, const std::vector<std::string>& arguments,
               int timeoutSeconds, const std::string& standardInput, const std::string* appendTo) {
    const std::string program = Staged(built);
    ProgramRun run;
    int out[2], err[2];
    // O_CLOEXEC keeps the pipe ends out of the program after exec. The dup2 file actions make
    // copies on 1 and 2 without the flag, so the child holds only those.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, standardInput.c_str(), O_RDONLY, 0);
    if (appendTo)
        posix_spawn_file_actions_addopen(&actions, 1, appendTo->c_str(),
                                         O_WRONLY | O_APPEND | O_CREAT, 0644);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv = argumentVector(program, arguments);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        run.Err = "cannot start " + program + ": " + std::strerror(spawned);
        return run;
    }
    // For example, with timeoutSeconds 5 and 1.2 s gone, left is 3800 ms and poll waits at most
    // that long. A zero timeout gives up before the first read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[] = {&run.Out, &run.Err};
    // Counts the pipes not yet at end of file or error. The loop ends when it reaches 0.
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.TimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is accepted too, so a pipe whose writer closed with nothing left is still
            // read once, gets 0 and is retired. Entries set to -1 are skipped.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            // A read of 0 (end of file) or -1 (error) retires the pipe.
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
                continue;
            }
            ::close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
    // Closes the pipes still open after a timeout or a failed poll.
    for (pollfd& fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
    // Reaps the child in every case, including after SIGKILL. Status is set only on a normal exit;
    // a signal or a timeout leaves it as ProgramRun has it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!run.TimedOut && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    return run;
}

} // namespace

ProgramRun RunProgram(const std::string& built, const std::vector<std::string>& arguments,
                      int timeoutSeconds, const std::string& standardInput) {
    return run(built, arguments, timeoutSeconds, standardInput, nullptr);
}

ProgramRun RunProgramAppendingTo(const std::string& file, const std::string& built,
                                 const std::vector<std::string>& arguments, int timeoutSeconds) {
    return run(built, arguments, timeoutSeconds, kNoInput, &file);
}

bool KillAfter(const std::string& built, const std::vector<std::string>& arguments,
               std::chrono::microseconds delay) {
    const std::string program = Staged(built);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argumentVector(program, arguments);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // If the program ends on its own before the delay, its status is an exit and not a signal, so
    // the result is false.
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace tarvel::test
