#include "cli/Project.h"

#include "cli/Tarvel.h"
#include "core/ProductVersion.h"
#include "generators/LanguageList.h"
#include "platform/CharUpper.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"

namespace tarvel::cli {

std::string Utf8(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

std::u16string ProjectFolderOf(const Arguments& args) {
    if (args.Folder)
        return U16(*args.Folder);
    return JoinPath(JoinPath(RoamingAppDataFolder(), u"Tarvel Updater"), u"App");
}

std::u16string ToolFolderOf(const Arguments& args) {
    if (!args.ToolFolder)
        return AppFolder();
    std::u16string folder = U16(*args.ToolFolder);
    if (!DirectoryExists(folder))
        throw CommandError("tool folder \"" + *args.ToolFolder + "\" is not a folder",
                           kExitFailure);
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
    const EntryKind kind = EntryKindOf(path);
    if (kind != EntryKind::Missing && kind != EntryKind::File)
        throw CommandError(what + " \"" + Utf8(path) + "\" is not a regular file", kExitFailure);
}

ProjectPlace ProjectPlaceOf(const Arguments& args) {
    ProjectPlace place;
    if (args.File) {
        place.File = U16(*args.File);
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
    const std::u16string name = U16(args.Operands.front());
    if (std::u16string problem = ProductNameProblem(name); !problem.empty())
        throw UsageError(Utf8(problem));
    if (name.empty())
        throw UsageError("the project name is empty");
    place.Folder = ProjectFolderOf(args);
    place.File = ProjectFilePath(place.Folder, name);
    return place;
}

Project LoadProjectOf(const ProjectPlace& place) {
    RequireRegularOrMissing(place.File, "project file");
    if (!FileExists(place.File))
        throw CommandError("project file \"" + Utf8(place.File) + "\" not found", kExitFailure);
    Project project;
    project.Place = place;
    try {
        project.Settings = ReadProjectFile(place.File);
    } catch (const Exception& e) {
        throw CommandError(Utf8(e.message()), kExitFailure);
    }
    RequireRegularOrMissing(CompanionPath(place.File), "What's New file");
    if (std::optional<CompanionText> companion = ReadCompanion(place.File, TextEncoding::Ansi)) {
        if (!companion->Problem.empty())
            throw CommandError(Utf8(companion->Problem), kExitFailure);
        project.Settings.Changes = std::move(companion->Text);
        project.WhatsNewEncoding = companion->Encoding;
        project.HasCompanion = true;
    }
    return project;
}

TProductSettings AsTheWindowShows(const TProductSettings& settings,
                                  const std::u16string& toolFolder) {
    const std::vector<std::u16string> languages = ListLanguages(toolFolder);
    TProductSettings shown = AsListed(settings, languages);
    if (languages.empty())
        shown.Language = settings.Language;
    return shown;
}

std::u16string VersionBoxText(const TProductSettings& settings) {
    switch (settings.Method) {
    case kMethodRegistryGuid:
        return settings.GUID;
    case kMethodMainExecutable:
        return ReadProductVersion(settings.MainExe, settings.UpdaterParameters);
    case kMethodUpdaterIni:
        return settings.Version;
    default:
        return {};
    }
}

} // namespace tarvel::cli
