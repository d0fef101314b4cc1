// What every subcommand starts from: the project named on the command line,
// the tool's folder, and the project loaded as the window loads it.
#pragma once

#include "cli/Arguments.h"
#include "core/ProductSettings.h"
#include "platform/Encoding.h"
#include "platform/FileLock.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel::cli {

// A failure that ends the subcommand with its exit status; the message
// names the file or the field and says what is wrong.
class CommandError : public std::runtime_error {
  public:
    CommandError(const std::string& message, int status)
        : std::runtime_error(message), Status(status) {}
    int Status;
};

// The ANSI code page the run reads and writes text in, and where the choice
// came from, for the runs that say so.
struct CodePageChoice {
    unsigned Page = 0;
    std::string Source; // "--codepage", "TARVEL_CODEPAGE", "TARVEL_ACP", "the locale"
};

// --codepage N, else the environment variable TARVEL_CODEPAGE, else the
// platform's rule (on Linux TARVEL_ACP, then the locale; on Windows the
// system's page). An option naming no
// supported page is a usage error; a variable naming none is an error too,
// never passed over in silence.
CodePageChoice ChooseCodePage(const Arguments& args);

// The window's project folder, or --folder.
std::u16string ProjectFolderOf(const Arguments& args);

// The tool's own folder (Updater.exe, Downloader.exe, Languages/), ending in
// a separator: --tool-folder, else the program's own folder.
std::u16string ToolFolderOf(const Arguments& args);

// A subcommand that works on one project takes one name, or --file and no
// name; anything else is a usage error.
void RequireOneProject(const Arguments& args);

struct ProjectPlace {
    std::u16string Folder;    // where it lies and where a save goes
    std::u16string File;      // <Folder>/<Name>.ini
    bool GivenAsFile = false; // --file, not a name
};

// The project named by the first operand (in the project folder) or by
// --file. A name that could not be a project file is a usage error.
ProjectPlace ProjectPlaceOf(const Arguments& args);

struct Project {
    ProjectPlace Place;
    TProductSettings Settings; // Changes holds the companion's text
    // The encoding a save writes the companion with: the companion's own,
    // else the ANSI code page, as for a window that has just loaded it.
    TextEncoding WhatsNewEncoding = TextEncoding::Ansi;
    // The lock of the project's folder, held until the run is done with the
    // project; none where no lock file can be made (a read-only folder,
    // where no one can write the project either).
    std::optional<FileLock> Lock;
};

// Reads the project file and its companion under the lock of their folder:
// shared for a run that only reads them, exclusive for one that writes them
// back. A missing, unreadable or undecodable file, or a companion that
// cannot be read, is an error that names the file and the reason: the
// window would go on with an empty What's New text, which a save would then
// delete. So is a lock that cannot be had.
Project LoadProjectOf(const ProjectPlace& place, FileLock::Mode mode = FileLock::Mode::Shared);

// The settings the run reads the main executable through. A relative
// MainExe of a project given by --file is taken from the project file's
// folder, so that a project committed with the product works from any
// folder on any runner; the file keeps it as written. A named project's is
// taken from the working folder, as the window takes it.
TProductSettings WithMainExeFromProject(const ProjectPlace& place, TProductSettings settings);

// The settings as the window would show them for the tool's languages. With
// no language file at all the language is left as it stands (a runner that
// only writes update.txt need not carry them).
TProductSettings AsTheWindowShows(const TProductSettings& settings,
                                  const std::u16string& toolFolder);

// A file operand or option must not be a folder, pipe or device: naming one
// is an error rather than a hang. A path that cannot be looked at (a link
// loop, a name over the system's limit) is an error with the system's
// reason.
void RequireRegularOrMissing(const std::u16string& path, const std::string& what);

// Text for the console in UTF-8; the bytes of a name that are not UTF-8
// (see FileNameFromBytes) as they are.
std::string Utf8(std::u16string_view text);

} // namespace tarvel::cli
