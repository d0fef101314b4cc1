/*
 * Does the same job on Windows: arguments are converted from UTF-8 to UTF-16 and quoted by the C
 * runtime's rules into one command line, and the process gets inheritable pipe write ends and file
 * handles as its standard streams. While the program runs, both pipes are drained without
 * blocking, and the code waits up to 10 ms for the exit between drains. On the deadline the
 * process is terminated with exit code 255. KillAfter gives the program the NUL device for all
 * three streams, terminates it with code 137 and compares its exit code with that.
 */
#include "support/RunProgram.h"

#include "platform/Unicode.h"
#include "support/Staging.h"

#include <algorithm>
#include <chrono>
#include <thread>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel::test {

namespace {

// One argument as the C runtime reads it back: quoted when it holds a
// blank or a quote or is empty; backslashes doubled before a quote.
std::u16string quoted(const std::u16string& argument) {
    // Returned bare only when it is non-empty and holds no blank or quote. An empty argument
    // becomes "".
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string::npos)
        return argument;
    std::u16string out = u"\"";
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // A run of n backslashes before a quote becomes 2n+1: n pairs, each read back as one
        // backslash, plus one that escapes the quote.
        if (c == u'"')
            out.append(backslashes * 2 + 1, u'\\');
        else
            out.append(backslashes, u'\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes stand before the closing quote, so they are doubled. For example, `a
    // b\` becomes `"a b\\"`.
    out.append(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

// Moves what the pipe holds now into `sink`, without waiting for more.
void takeAvailable(HANDLE pipe, std::string& sink) {
    DWORD available = 0;
    // PeekNamedPipe reports the waiting bytes without blocking. The loop stops when none are left
    // or when peeking fails.
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[65536];
        DWORD got = 0;
        // The read is capped at what is available, so ReadFile never waits for more.
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) ||
            got == 0)
            return;
        sink.append(buffer, got);
    }
}

// An inheritable handle of a file, for a child's standard stream.
HANDLE openInherited(const std::string& path, bool append) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::u16string name = FileNameFromBytes(path);
    // FILE_APPEND_DATA with no other write right makes every write go to the end, and OPEN_ALWAYS
    // creates a missing file. For input, OPEN_EXISTING gives INVALID_HANDLE_VALUE when the file is
    // missing.
    return CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()),
                       append ? FILE_APPEND_DATA : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       append ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The application is quoted as argv[0], and each argument is converted from UTF-8 bytes, quoted
// and joined to the rest with one space.
std::u16string commandLine(const std::u16string& application,
                           const std::vector<std::string>& arguments) {
    std::u16string line = quoted(application);
    for (const std::string& argument : arguments)
        line += u' ' + quoted(FileNameFromBytes(argument));
    return line;
}

ProgramRun run(const std::string& built, const std::vector<std::string>& arguments,
               int timeoutSeconds, const std::string& standardInput, const std::string* appendTo) {
    const std::string program = Staged(built);
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
        run.Err = "cannot make a pipe";
        return run;
    }
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) {
        CloseHandle(outRead);
        CloseHandle(outWrite);
        run.Err = "cannot make a pipe";
        return run;
    }
    // Only the write ends go to the child. The read ends are made uninheritable, so that the child
    // holds no copy of them.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = openInherited(standardInput, false);
    HANDLE appended = appendTo ? openInherited(*appendTo, true) : INVALID_HANDLE_VALUE;

    const std::u16string application = FileNameFromBytes(program);
    std::u16string line = commandLine(application, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    // With appendTo, the file takes standard output and outWrite goes unused, so outRead yields
    // nothing.
    startup.hStdOutput = appendTo ? appended : outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD error = 0;
    // Under Wine two programs started at once by two threads now and then
    // fail with ERROR_INTERNAL_ERROR; the next try starts them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // CreateProcessW may write into the command line buffer, hence the mutable line.data().
        // TRUE passes on the inheritable handles, and DETACHED_PROCESS gives the child no console.
        started = CreateProcessW(reinterpret_cast<const wchar_t*>(application.c_str()),
                                 reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE,
                                 DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
        // The error is taken at once, before the sleep or any other call can change the last
        // error.
        error = started ? 0 : GetLastError();
        if (started || error != ERROR_INTERNAL_ERROR)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The parent's copies of the write ends and files are closed whether or not the start
    // succeeded.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    for (HANDLE file : {input, appended})
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    if (!started) {
        CloseHandle(outRead);
        CloseHandle(errRead);
        run.Err = "cannot start " + program + ": error " + std::to_string(error);
        return run;
    }
    // The pipes are read as the program runs, never waited on: a process
    // the system starts for it (the desktop's, when it makes a window) may
    // inherit them and hold them open long after the program has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Each turn drains both pipes, then waits up to 10 ms for the exit. The deadline is checked
    // after the wait, so a timeout can fall up to one turn late.
    for (;;) {
        takeAvailable(outRead, run.Out);
        takeAvailable(errRead, run.Err);
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.TimedOut = true;
            // The wait after TerminateProcess makes sure the process has stopped before the final
            // drain and the handle closes.
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
    }
    // Picks up output written just before the exit, between the last drain and the wait that saw
    // the exit.
    takeAvailable(outRead, run.Out);
    takeAvailable(errRead, run.Err);
    CloseHandle(outRead);
    CloseHandle(errRead);
    DWORD status = 0;
    // Status is set only without a timeout and when the exit code can be read.
    if (!run.TimedOut && GetExitCodeProcess(process.hProcess, &status))
        run.Status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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
    const std::u16string application = FileNameFromBytes(program);
    std::u16string line = commandLine(application, arguments);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // One inheritable NUL handle serves as all three standard streams.
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(reinterpret_cast<const wchar_t*>(application.c_str()),
                       reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE,
                       DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);
    if (!started)
        return false;
    std::this_thread::sleep_for(delay);
    constexpr UINT kKilled = 137;
    TerminateProcess(process.hProcess, kKilled);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // True when the exit code is the value given to TerminateProcess.
    return status == kKilled;
}

} // namespace tarvel::test
