// Runs a program as a pipeline would: arguments as given, standard input
// empty (or a file's), standard output and error captured, and killed when it does not
// end in time, so that a hang fails the test instead of stopping it.
#pragma once

#include <string>
#include <vector>

namespace tarvel::test {

struct ProgramRun {
    int Status = -1; // exit status; -1 when killed or not started
    bool TimedOut = false;
    std::string Out;
    std::string Err;
};

// `standardInput` names the file the program reads as its standard input.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      int timeoutSeconds = 20, const std::string& standardInput = "/dev/null");

} // namespace tarvel::test
