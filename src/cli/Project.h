// What every subcommand starts from: the project named on the command line,
// the tool's folder, and the project loaded as the window loads it.
#pragma once

#include "cli/Arguments.h"
#include "core/ProductSettings.h"
#include "platform/Encoding.h"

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

// The window's project folder, or --folder.
std::u16string ProjectFolderOf(const Arguments& args);

// The tool's own folder (Updater.exe, Downloader.exe, Languages/), ending in
// a separator: --tool-folder, else the program's own folder.
std::u16string ToolFolderOf(const Arguments& args);

// A subcommand that works on one project takes one name, or --file and no
// name; anything else is a usage error.
void RequireOneProject(const Arguments& args);

struct ProjectPlace {
    std::u16string Folder; // where it lies and where a save goes
    std::u16string File;   // <Folder>/<Name>.ini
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
    bool HasCompanion = false;
};

// Reads the project file and its companion. A missing, unreadable or
// undecodable file, or a companion that cannot be read, is an error: the
// window would go on with an empty What's New text, which a save would then
// delete.
Project LoadProjectOf(const ProjectPlace& place);

// The settings as the window would show them for the tool's languages. With
// no language file at all the language is left as it stands (a runner that
// only writes update.txt need not carry them).
TProductSettings AsTheWindowShows(const TProductSettings& settings,
                                  const std::u16string& toolFolder);

// What the window's version box shows for these settings once loaded.
std::u16string VersionBoxText(const TProductSettings& settings);

// A file operand or option must not be a folder, pipe or device: naming one
// is an error rather than a hang.
void RequireRegularOrMissing(const std::u16string& path, const std::string& what);

// Text for the console in UTF-8; the bytes of a name that are not UTF-8
// (see FileNameFromBytes) as they are.
std::string Utf8(std::u16string_view text);

} // namespace tarvel::cli
