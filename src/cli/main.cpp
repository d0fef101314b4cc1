// Program entry of the command line: everything is in the library.
#include "cli/Tarvel.h"

#include <iostream>

int main(int argc, char** argv) {
    return tarvel::cli::RunTarvel(argc, argv, std::cout, std::cerr);
}
