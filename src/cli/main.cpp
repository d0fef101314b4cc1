// Program entry of the command line: everything is in the library.
#include "cli/Tarvel.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    tarvel::PrepareStandardStreams();
    // The arguments in UTF-8 whatever the system gave main.
    std::vector<std::string> arguments = tarvel::ProgramArguments(argc, argv);
    std::vector<char*> words{argc > 0 ? argv[0] : nullptr};
    for (std::string& argument : arguments)
        words.push_back(argument.data());
    words.push_back(nullptr);
    return tarvel::cli::RunTarvel(static_cast<int>(words.size() - 1), words.data(), std::cout,
                                  std::cerr);
}
