// The parts of the command line's help that tell of the system it runs on:
// where the window's projects lie, what the environment chooses, where the
// window's font comes from and which outputs are written in place.
#pragma once

#include <utility>
#include <vector>

namespace tarvel::cli {

struct SystemHelp {
    const char* ProjectFolder; // as a user of the system writes it
    std::vector<std::pair<const char*, const char*>> Environment; // name, meaning
    const char* WindowFont;    // the Tahoma update-txt lays What's New out in
    const char* StreamOutputs; // outputs that are written in place
    const char* MoreHelp;      // where more is told, after the example; or ""
};

const SystemHelp& ThisSystemsHelp();

} // namespace tarvel::cli
