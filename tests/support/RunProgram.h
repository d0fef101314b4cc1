// Runs a program as a pipeline would: arguments as given, standard input
// empty (or a file's), standard output and error captured, and killed when
// it does not end in time, so that a hang fails the test instead of stopping
// it. A program of the build is started as staged for the tests (Staged).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tarvel::test {

struct ProgramRun {
    int Status = -1; // exit status; -1 when killed or not started
    bool TimedOut = false;
    std::string Out;
    std::string Err;
};

// The empty input.
#ifdef _WIN32
inline const std::string kNoInput = "NUL";
#else
inline const std::string kNoInput = "/dev/null";
#endif

// `standardInput` names the file the program reads as its standard input.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      int timeoutSeconds = 20, const std::string& standardInput = kNoInput);

// The same with standard output appended to a file, as `>> file` does;
// `Out` stays empty.
ProgramRun RunProgramAppendingTo(const std::string& file, const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 int timeoutSeconds = 20);

// Starts the program with its output thrown away and kills it (SIGKILL; on
// Windows TerminateProcess) after `delay`; true when the kill ended it, false when it had ended by
// itself.
bool KillAfter(const std::string& program, const std::vector<std::string>& arguments,
               std::chrono::microseconds delay);

} // namespace tarvel::test
