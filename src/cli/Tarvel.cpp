#include "cli/Tarvel.h"

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Project.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <ostream>
#include <string>

namespace tarvel::cli {

namespace {

constexpr const char* kUsage =
    R"(usage: tarvel <subcommand> [PROJECT | --file FILE] [options]

The projects of Tarvel Updater's configuration tool, for release pipelines:
the same project files, Updater.ini and update.txt as the window writes.

subcommands:
  list                 the projects, in the order the window lists them
  show PROJECT         the project's settings under its key names (--json)
  set PROJECT KEY=VALUE...
                       change settings and save the project as the window does
  updater-ini PROJECT  write Updater.ini beside the main executable and copy
                       Updater.exe (and Downloader.exe) there
  update-txt PROJECT -o FILE
                       write the update information file
  check PROJECT        the pre-publish checks (--json, --strict)

PROJECT is a name in the window's project folder (or in --folder DIR);
--file FILE names a project file anywhere, with its .txt companion beside it.

common options:
  --folder DIR     look the project up in DIR
  --file FILE      the project file itself
  --codepage N     the ANSI code page text files are read and written in
                   (else TARVEL_CODEPAGE, else the locale's)
  --dry-run        print what would be written, change nothing
  --diff           print a unified diff against the files that would be replaced
  -q, --quiet      do not list the files written
  --help           this text, or a subcommand's: tarvel <subcommand> --help
  --version        the program's version

exit status: 0 success, 1 a failure or a check at error level, 2 a usage error.
)";

std::string commandHelp(const std::string& command) {
    if (command == "list")
        return "usage: tarvel list [--folder DIR]\n\nThe projects, one name a line, in the order "
               "the window's product list shows them.\n";
    if (command == "show")
        return "usage: tarvel show (PROJECT | --file FILE) [--folder DIR] [--json]\n\nThe "
               "project's settings as KEY=VALUE lines under the project file's key names, then "
               "the What's New text under [Changes]; --json gives one object with the same keys, "
               "flags as true/false, list choices as numbers, and \"File\" and \"Changes\".\n";
    if (command == "set")
        return "usage: tarvel set (PROJECT | --file FILE) [KEY=VALUE...] [--changes FILE]\n"
               "                  [--version-from-exe] [--tool-folder DIR] [--dry-run] [--diff]\n\n"
               "Changes settings and saves the project exactly as the window's Save does. Keys "
               "are the project file's (tarvel show lists them), without regard to case; flags "
               "take 1/0, list choices a number (-1 for none); a value is one line, without line "
               "breaks or other control characters (tab aside). --changes takes the What's New "
               "text from a file, or from standard input for \"-\" (its byte-order mark says "
               "the encoding, else UTF-8 when the text is valid UTF-8, else the ANSI code page). "
               "--version-from-exe sets NewVersion from the main executable's version "
               "information. With a project name, setting Name saves under the new name, as the "
               "window does; --file FILE is read and written itself, Name being just a key. The "
               "files written are listed (-q: not).\n";
    if (command == "updater-ini")
        return "usage: tarvel updater-ini (PROJECT | --file FILE) [--tool-folder DIR] [--dry-run] "
               "[--diff]\n\nWhat Create \"Updater.ini\" does: the same checks and messages, "
               "Updater.ini beside the main executable, and Updater.exe (and Downloader.exe when "
               "used) copied from the tool folder (the program's own folder unless "
               "--tool-folder).\n";
    if (command == "update-txt")
        return "usage: tarvel update-txt (PROJECT | --file FILE) -o FILE [--wrap=box|none] "
               "[--codepage N] [--lossy] [--dry-run] [--diff]\n\nWhat Create \"Update.txt\" "
               "does, byte for byte. A What's New paragraph is broken into lines where the "
               "window's box breaks it at its designed size, in the window's font (--wrap=box, "
               "the default; it needs the Tahoma of the package fonts-wine); --wrap=none writes "
               "one line a paragraph. An existing FILE is replaced whole, without asking; -o - "
               "writes to standard output, and a terminal, pipe or /dev/stdout is written in "
               "place. update.txt is written in the ANSI code page, which the run names; a "
               "character of NewVersion, DownloadLink or the What's New text that the page "
               "cannot hold is an error, unless --lossy, which writes \"?\" in its place as the "
               "window does.\n";
    if (command == "check")
        return "usage: tarvel check (PROJECT | --file FILE) [--tool-folder DIR] [--codepage N] "
               "[--json] [--strict]\n\nThe pre-publish checks, one finding a line: level, "
               "identifier, key and message, then the count and the code page the checks used. "
               "Exit status 1 with an error, or with a warning under --strict.\n";
    return kUsage;
}

int dispatch(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.Command == "list")
        return RunList(args, out, err);
    if (args.Command == "show")
        return RunShow(args, out, err);
    if (args.Command == "set")
        return RunSet(args, out, err);
    if (args.Command == "updater-ini")
        return RunUpdaterIni(args, out, err);
    if (args.Command == "update-txt")
        return RunUpdateTxt(args, out, err);
    return RunCheck(args, out, err);
}

} // namespace

int RunTarvel(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Arguments args;
    try {
        args = ParseArguments(std::span<char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
        if (args.Version) {
            out << "tarvel " << TARVEL_VERSION << '\n';
            return kExitOk;
        }
        if (args.Help) {
            out << commandHelp(args.Command);
            return kExitOk;
        }
        if (args.Command.empty())
            throw UsageError("no subcommand given");
        // Every file the run reads or writes in the ANSI code page uses it.
        SetACP(ChooseCodePage(args).Page);
        return dispatch(args, out, err);
    } catch (const UsageError& e) {
        err << "tarvel: error: " << e.what() << "\n\n" << commandHelp(args.Command);
        return kExitUsage;
    } catch (const CommandError& e) {
        err << "tarvel: error: " << e.what() << '\n';
        return e.Status;
    } catch (const Exception& e) {
        err << "tarvel: error: " << ConsoleText(e.message()) << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        err << "tarvel: error: " << e.what() << '\n';
        return kExitFailure;
    }
}

} // namespace tarvel::cli
