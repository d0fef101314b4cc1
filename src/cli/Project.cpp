#include "cli/Project.h"

#include "cli/ConsoleDialogs.h"
#include "cli/Suggestions.h"
#include "cli/Tarvel.h"
#include "core/ProductVersion.h"
#include "generators/LanguageList.h"
#include "platform/CharUpper.h"
#include "platform/CodePage.h"
#include "platform/EntryKind.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "store/ProjectFolder.h"
#include "store/Projects.h"

#include <algorithm>
#include <cstdlib>

namespace tarvel::cli {

std::string Utf8(std::u16string_view text) {
    // A name's bytes that are not UTF-8 go out as they came in.
    return FileNameToBytes(text);
}

CodePageChoice ChooseCodePage(const Arguments& args) {
    if (args.CodePage) {
        const std::string& number = *args.CodePage;
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            number.size() > 5)
            throw UsageError("--codepage takes a code page number, not \"" + number + "\"");
        if (std::optional<unsigned> page = ParseCodePage(number))
            return {*page, "--codepage"};
        throw UsageError("code page " + number + " is not supported");
    }
    // The platform's own variable is followed as the window follows it, but
    // a value it cannot follow stops the run here rather than be passed over.
    for (const char* name : {"TARVEL_CODEPAGE", CodePageVariable()}) {
        const char* variable = name ? std::getenv(name) : nullptr;
        if (!variable || !*variable)
            continue;
        if (std::optional<unsigned> page = ParseCodePage(variable))
            return {*page, name};
        throw CommandError(std::string(name) + "=\"" + variable +
                               "\" names no supported code page (such as 1252, 1251, 932, or "
                               "65001 for UTF-8)",
                           kExitUsage);
    }
    return {GetACP(), "the locale"};
}

std::u16string ProjectFolderOf(const Arguments& args) {
    if (args.Folder)
        return FileNameFromBytes(*args.Folder);
    return ProjectFolderPath();
}

std::u16string ToolFolderOf(const Arguments& args) {
    if (!args.ToolFolder)
        return AppFolder();
    std::u16string folder = FileNameFromBytes(*args.ToolFolder);
    const Result<EntryKind> kind = KindOfEntry(folder);
    const std::string named = "tool folder \"" + *args.ToolFolder + "\"";
    if (!kind)
        throw CommandError(named + ": " + Utf8(kind.error().Message), kExitFailure);
    if (*kind == EntryKind::Missing)
        throw CommandError(named + " does not exist", kExitFailure);
    if (*kind != EntryKind::Folder)
        throw CommandError(named + " is not a folder", kExitFailure);
    // Windows takes '/' for a separator too.
    if (!folder.ends_with(PathDelimiter()) && !folder.ends_with(u'/'))
        folder += PathDelimiter();
    return folder;
}

void RequireOneProject(const Arguments& args) {
    if (args.Operands.size() > (args.File ? 0u : 1u))
        throw UsageError(args.Command + " takes one project");
}

void RequireRegularOrMissing(const std::u16string& path, const std::string& what) {
    const Result<EntryKind> kind = KindOfEntry(path);
    if (!kind)
        throw CommandError(what + " \"" + Utf8(path) + "\": " + Utf8(kind.error().Message),
                           kExitFailure);
    if (*kind == EntryKind::Folder || *kind == EntryKind::Other)
        throw CommandError(what + " \"" + Utf8(path) + "\" is not a regular file", kExitFailure);
}

namespace {

// The folder's lock, none where no one can write the project (see
// LockProjects).
std::optional<FileLock> lockFor(const ProjectPlace& place, FileLock::Mode mode) {
    try {
        return LockProjects(place.Folder, mode);
    } catch (const Exception& e) {
        throw CommandError(Utf8(e.message()), kExitFailure);
    }
}

// The document's message, with the file's name where it has none (the
// decoding error), and what the bytes are when they are UTF-16.
std::string projectFileProblem(const std::u16string& path, const Exception& e) {
    const std::string message = Utf8(e.message());
    if (message.find(Utf8(path)) != std::string::npos)
        return message;
    std::string problem = "project file \"" + Utf8(path) + "\": " + message;
    if (Result<std::string> start = ReadFileStart(path, 2);
        start && (*start == "\xFF\xFE" || *start == "\xFE\xFF"))
        problem += " (the file is UTF-16; project files are UTF-8)";
    return problem;
}

// Windows takes '/' as a separator too, but the rule that finds a file's
// folder sees only '\': "packaging/Demo.ini" would lie in the current
// folder, and a MainExe of "../dist/app.exe" would put Updater.ini beside the
// project. A path written for both systems is read with Windows' own.
std::u16string withNativeSeparators(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', PathDelimiter());
    return path;
}

// For a project named on the command line: the nearest project of its
// folder, and --file for a name that is a project file's.
std::string notFoundHint(const ProjectPlace& place) {
    if (place.GivenAsFile)
        return {};
    const std::u16string file = ExtractFileName(place.File);
    const std::string name = Utf8(std::u16string_view(file).substr(0, file.size() - 4));
    std::vector<std::string> names;
    for (const std::u16string& project : ListProjects(place.Folder, u"").Names)
        names.push_back(Utf8(project));
    std::string hint = DidYouMean(name, names);
    if (hint.empty() && name.size() > 4 &&
        SameTextIgnoringCase(U16(name.substr(name.size() - 4)), u".ini"))
        hint = "; a project file is named with --file \"" + name + "\"";
    return hint;
}

} // namespace

ProjectPlace ProjectPlaceOf(const Arguments& args) {
    ProjectPlace place;
    if (args.File) {
        place.File = withNativeSeparators(FileNameFromBytes(*args.File));
        place.GivenAsFile = true;
        // A bare file name lies in the current folder.
        const std::u16string folder = ExtractFileDir(place.File);
        place.Folder = folder.empty() ? std::u16string(u".") : folder;
        if (place.File.size() < 4 ||
            !SameTextIgnoringCase(std::u16string_view(place.File).substr(place.File.size() - 4),
                                  u".ini"))
            throw UsageError("--file must name a project file ending in \".ini\"");
        return place;
    }
    if (args.Operands.empty())
        throw UsageError("no project named: give its name or --file");
    const std::u16string name = FileNameFromBytes(args.Operands.front());
    if (name.find(u'/') != std::u16string::npos ||
        name.find(PathDelimiter()) != std::u16string::npos)
        throw UsageError("\"" + args.Operands.front() +
                         "\" is a path, not a project name; a project file is named with --file "
                         "\"" +
                         args.Operands.front() + "\"");
    if (std::u16string problem = ProductNameProblem(name); !problem.empty())
        throw UsageError(Utf8(problem));
    if (name.empty())
        throw UsageError("the project name is empty");
    place.Folder = ProjectFolderOf(args);
    place.File = ProjectFilePath(place.Folder, name);
    return place;
}

Project LoadProjectOf(const ProjectPlace& place, FileLock::Mode mode) {
    Project project;
    project.Place = place;
    project.Lock = lockFor(place, mode);
    RequireRegularOrMissing(place.File, "project file");
    if (!FileExists(place.File))
        throw CommandError("project file \"" + Utf8(place.File) + "\" not found" +
                               notFoundHint(place),
                           kExitFailure);
    RequireRegularOrMissing(CompanionPath(place.File), "What's New file");
    LoadedProject loaded;
    try {
        loaded = ReadProject(place.File, TextEncoding::Ansi);
    } catch (const Exception& e) {
        throw CommandError(projectFileProblem(place.File, e), kExitFailure);
    }
    // The window would go on with an empty What's New text, which a save
    // would then delete.
    if (!loaded.CompanionProblem.empty())
        throw CommandError(ConsoleText(loaded.CompanionProblem), kExitFailure);
    project.Settings = std::move(loaded.Settings);
    project.WhatsNewEncoding = loaded.WhatsNewEncoding;
    return project;
}

TProductSettings WithMainExeFromProject(const ProjectPlace& place, TProductSettings settings) {
    // An absolute "C:/dist/app.exe" too: its folder would otherwise be "C:",
    // and Updater.ini would land in the drive's current folder. The file
    // keeps what was written.
    settings.MainExe = withNativeSeparators(std::move(settings.MainExe));
    if (!place.GivenAsFile || !IsRelativePath(settings.MainExe))
        return settings;
    // Absolute, for the messages that name the file (on Linux ".." stays,
    // since after a link it is the link target's parent).
    const std::u16string folder = FullPath(place.Folder);
    settings.MainExe = JoinPath(folder, settings.MainExe);
    return settings;
}

TProductSettings AsTheWindowShows(const TProductSettings& settings,
                                  const std::u16string& toolFolder) {
    const std::vector<std::u16string> languages = ListLanguages(toolFolder);
    TProductSettings shown = AsListed(settings, languages);
    if (languages.empty())
        shown.Language = settings.Language;
    return shown;
}

} // namespace tarvel::cli
