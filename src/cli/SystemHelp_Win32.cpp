#include "cli/SystemHelp.h"

namespace tarvel::cli {

const SystemHelp& ThisSystemsHelp() {
    // The shell's roaming folder, which %APPDATA% names; the ANSI code page
    // is the system's own, no variable stands in for it, and there are no
    // manual pages.
    static const SystemHelp help{
        "%APPDATA%\\Tarvel Updater\\App",
        {{"TARVEL_CODEPAGE", "the ANSI code page when --codepage does not give one (1252, 1251, "
                             "932, 65001 for UTF-8...); else the system's"}},
        "the system's Tahoma",
        "a console, pipe or CON",
        "",
    };
    return help;
}

} // namespace tarvel::cli
