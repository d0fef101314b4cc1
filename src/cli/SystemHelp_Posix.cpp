/*
 * Supplies the system facts for the help on POSIX systems: the project folder under
 * XDG_CONFIG_HOME, the two code-page and folder variables, the Tahoma the layout uses, and the
 * outputs written in place.
 */
#include "cli/SystemHelp.h"

namespace tarvel::cli {

const SystemHelp& ThisSystemsHelp() {
    // Built once on first call; the returned reference stays valid for the rest of the run.
    static const SystemHelp help{
        "$XDG_CONFIG_HOME/Tarvel Updater/App, by default ~/.config/Tarvel Updater/App",
        {{"TARVEL_CODEPAGE", "the ANSI code page when --codepage does not give one (1252, 1251, "
                             "932, 65001 for UTF-8...); else TARVEL_ACP, else the locale's"},
         {"XDG_CONFIG_HOME", "where the window's project folder lies (else ~/.config)"}},
        "the Tahoma of the package fonts-wine",
        "a terminal, pipe or /dev/stdout",
        " (man tarvel tells more)",
    };
    return help;
}

} // namespace tarvel::cli
