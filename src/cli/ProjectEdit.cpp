/*
 * Applies the edits a command line names to a project's settings and saves the result the way the
 * window's Save does. ApplyEdits runs the KEY=VALUE operands through assign, then replaces the
 * What's New text from --changes, merges --add-changes notes on top of it, and takes NewVersion
 * from the main executable; each step throws a UsageError or CommandError, so a failed edit ends
 * the run before SaveEdited is reached. SaveEdited checks a named language against the tool
 * folder's list and normalises the settings with AsTheWindowShows. It then builds the planned
 * project file and companion, previews them for --dry-run or --diff, and otherwise writes them
 * directly for --file or through SaveProject with console dialogs.
 */
#include "cli/ProjectEdit.h"

#include "cli/ConsoleDialogs.h"
#include "cli/EscapedText.h"
#include "cli/Preview.h"
#include "cli/Suggestions.h"
#include "cli/Tarvel.h"
#include "core/ProductVersion.h"
#include "core/SingleLineText.h"
#include "core/TextFiles.h"
#include "generators/LanguageList.h"
#include "generators/WhatsNewHistory.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/TextUtil.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "store/Projects.h"
#include "store/SettingKeys.h"

#include <iostream>
#include <iterator>
#include <ostream>

namespace tarvel::cli {

namespace {

// Joins every project key with ", ", giving for example "A, B, C"; assign uses it only when
// DidYouMean finds no near key.
std::string validKeys() {
    std::string keys;
    for (const SettingKey& key : ProjectKeys())
        keys += (keys.empty() ? "" : ", ") + Utf8(key.Key);
    return keys;
}

// The number of items in the list a list-valued field indexes into. Method and UpdateFrequency
// have their own lists, and any other field falls through to kSmartMethodItems; assign calls it
// only from its integer branch.
size_t listSize(SettingField field) {
    switch (field) {
    case SettingField::Method:
        return std::size(kMethodItems);
    case SettingField::UpdateFrequency:
        return std::size(kFrequencyItems);
    default:
        return std::size(kSmartMethodItems);
    }
}

// Matching is exact and case-sensitive, so "True" or "YES" is refused. The comma expressions set
// the flag and return true in one statement; on false the flag is left untouched.
bool parseFlag(const std::string& value, bool& flag) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (value == yes)
            return flag = true, true;
    for (const char* no : {"0", "false", "no", "off"})
        if (value == no)
            return flag = false, true;
    return false;
}

// Puts one KEY=VALUE into the settings; a wrong key or value is a usage
// error that says what would be right.
void assign(TProductSettings& settings, const std::string& assignment) {
    // The split is at the first '=', so "Name=a=b" assigns "a=b". An empty key such as "=x" is
    // refused, while an empty value such as "Name=" is allowed through to the type checks below.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("\"" + assignment + "\" is not KEY=VALUE");
    const std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    const SettingKey* key = FindProjectKey(U16(name));
    if (!key) {
        std::vector<std::string> keys;
        for (const SettingKey& known : ProjectKeys())
            keys.push_back(Utf8(known.Key));
        // DidYouMean's text is appended as it is, so a close match replaces the full key list in
        // the message.
        const std::string nearest = DidYouMean(name, keys);
        throw UsageError("unknown key \"" + name + "\"" +
                         (nearest.empty() ? "; the keys are: " + validKeys() : nearest));
    }
    const std::string keyName = Utf8(key->Key);
    // MemberOf gives a pointer to the settings member for the field, and the lambda picks its
    // branch from that member's type: text, a flag, or otherwise a list index stored as int32_t.
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::u16string>) {
                const std::u16string text = U16(value);
                // A usage error, but the usage text would only bury the reason.
                if (const std::optional<size_t> at = FindControlCharacter(text))
                    throw CommandError(keyName + ": the value holds " +
                                           Utf8(ControlCharacterName(text[*at])) + " at position " +
                                           std::to_string(*at + 1) +
                                           "; a setting is one line, without line breaks or "
                                           "other control characters (tab aside), so nothing "
                                           "was saved",
                                       kExitUsage);
                settings.*member = text;
            } else if constexpr (std::is_same_v<Value, bool>) {
                bool flag = false;
                if (!parseFlag(value, flag))
                    throw UsageError(keyName + " takes 1 or 0 (true or false), not \"" + value +
                                     "\"");
                settings.*member = flag;
            } else {
                const int count = static_cast<int>(listSize(key->Field));
                char* end = nullptr;
                // strtol skips leading white space and takes a sign, so " 2" and "+2" are
                // accepted. The checks refuse an empty value, trailing characters ("3x" leaves end
                // at 'x') and anything outside -1..count-1; with a list of 4 items, "4" is
                // refused.
                const long index = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || index < -1 || index >= count)
                    throw UsageError(keyName + " takes a number from -1 (none) to " +
                                     std::to_string(count - 1) + ", not \"" + value + "\"");
                settings.*member = static_cast<int32_t>(index);
            }
        },
        MemberOf(key->Field));
}

// Standard input, up to what the What's New box can hold.
std::string standardInput() {
    std::string bytes;
    char buffer[65536];
    // Reads in 64 KiB blocks. A short final read sets the stream's fail state, yet the bytes it
    // did read still count through gcount, and the next pass ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(std::cin.gcount()));
        // Reading stops once the limit is passed, so the result can exceed kWhatsNewFileLimit by
        // less than one block, and the rest of the input is left unread.
        if (bytes.size() > kWhatsNewFileLimit)
            break;
    }
    return bytes;
}

// The What's New text from a file or, for "-", standard input: a mark says
// the encoding, else valid UTF-8 is UTF-8 and anything else the ANSI code
// page; every line break becomes CR LF.
std::u16string changesFrom(const std::string& option, const std::string& file) {
    // The quoted name is used only in decoding errors; a read error carries the reading function's
    // own message after the option.
    const std::string named = file == "-" ? "standard input" : "\"" + file + "\"";
    std::string bytes;
    if (file == "-") {
        bytes = standardInput();
    } else {
        // Checked before reading, so naming a folder, pipe or device fails at once instead of
        // blocking the read.
        RequireRegularOrMissing(FileNameFromBytes(file), "What's New file");
        try {
            bytes = ReadTextFileBytes(FileNameFromBytes(file));
        } catch (const Exception& e) {
            throw CommandError(option + ": " + Utf8(e.message()), kExitFailure);
        }
    }
    try {
        return WhatsNewTextFromBytes(bytes);
    } catch (const Exception& e) {
        throw CommandError(option + " " + named + ": " + Utf8(e.message()), kExitFailure);
    }
}

// --add-changes: the file's version sections on top of the What's New
// text. Notes that do not start with a version header would reach no
// section, or the wrong one: refused, naming the line.
std::u16string withNotesOnTop(const std::u16string& history, const std::string& file) {
    const std::u16string notes = changesFrom("--add-changes", file);
    // Refused is empty when the merge succeeds; otherwise it holds 0 when the notes have no
    // version section, or the 1-based number of the first line that would reach none.
    NotesOnTop merged = PutNotesOnTop(history, notes);
    if (!merged.Refused)
        return std::move(merged.Text);
    const std::string named = file == "-" ? "standard input" : "\"" + file + "\"";
    if (*merged.Refused == 0)
        throw CommandError("--add-changes " + named +
                               " holds no version section (a line such as [1.2], then that "
                               "version's notes), so nothing was saved",
                           kExitFailure);
    // Enough of the line to find it by; a binary file's "line" may be long.
    constexpr size_t kShown = 60;
    std::u16string line = SplitLines(notes)[*merged.Refused - 1];
    if (line.size() > kShown)
        line = line.substr(0, kShown) + u"...";
    throw CommandError("--add-changes " + named + ", line " + std::to_string(*merged.Refused) +
                           ": text before the first version header (such as [1.2]) would "
                           "reach no section: \"" +
                           EscapeControlCharacters(Utf8(line)) + "\"; nothing was saved",
                       kExitFailure);
}

// The version the main executable's version information gives NewVersion:
// one line, or nothing is saved.
std::u16string versionFromExe(const TProductSettings& settings) {
    // UpdaterParameters is passed along with the path, so the same settings that shape the updater
    // also choose which version the executable reports.
    const std::u16string version = ReadProductVersion(settings.MainExe, settings.UpdaterParameters);
    const std::string named = "MainExe: \"" + Utf8(settings.MainExe) + "\"";
    if (version.empty())
        throw CommandError(named + " has no version information to take NewVersion from",
                           kExitFailure);
    if (const std::optional<size_t> at = FindControlCharacter(version))
        throw CommandError(named + ": the version in its version information holds " +
                               Utf8(ControlCharacterName(version[*at])) + " at position " +
                               std::to_string(*at + 1) +
                               "; NewVersion is one line, so nothing was saved",
                           kExitFailure);
    return version;
}

// new does not go over a project: its files stay as they are.
void refuseExisting(const std::u16string& file) {
    // Both the project file and its companion are checked. Each must be a regular file or missing
    // before existence is tested, so a folder in the way fails with its own message.
    for (const std::u16string& path : {file, CompanionPath(file)}) {
        RequireRegularOrMissing(path, path == file ? "project file" : "What's New file");
        if (FileExists(path))
            throw CommandError("\"" + Utf8(ResolvePathCase(path)) +
                                   "\" already exists, so nothing was written; --force "
                                   "replaces the project with a new one",
                               kExitFailure);
    }
}

} // namespace

void ApplyEdits(const Arguments& args, const ProjectPlace& place,
                std::span<const std::string> assignments, TProductSettings& settings) {
    // The order matters: --add-changes merges onto the text as --changes left it, and
    // --version-from-exe reads MainExe as the assignments left it.
    for (const std::string& assignment : assignments)
        assign(settings, assignment);
    if (args.ChangesFile)
        settings.Changes = changesFrom("--changes", *args.ChangesFile);
    if (args.AddChangesFile)
        settings.Changes = withNotesOnTop(settings.Changes, *args.AddChangesFile);
    if (args.VersionFromExe)
        TakeVersionFromExe(place, settings);
}

void TakeVersionFromExe(const ProjectPlace& place, TProductSettings& settings) {
    // The resolved MainExe lives only in the copy passed to versionFromExe, so only NewVersion is
    // written back and MainExe keeps its spelling as written.
    settings.NewVersion = versionFromExe(WithMainExeFromProject(place, settings));
}

int SaveEdited(const Arguments& args, const ProjectPlace& place,
               std::span<const std::string> assignments, const SaveRequest& request,
               std::ostream& out, std::ostream& err) {
    const TProductSettings& settings = request.Settings;
    const std::u16string toolFolder = ToolFolderOf(args);
    const std::vector<std::u16string> languages = ListLanguages(toolFolder);
    // Only a Language named among the KEY=VALUE operands is held to the tool folder's list; a
    // language the project already had only gets the warning below.
    const bool languageGiven = [&] {
        for (const std::string& assignment : assignments)
            if (const SettingKey* key =
                    FindProjectKey(U16(assignment.substr(0, assignment.find('=')))))
                if (key->Field == SettingField::Language)
                    return true;
        return false;
    }();
    // With no language files at all the check is skipped, as AsTheWindowShows then leaves the
    // language as it stands.
    if (!languages.empty() && IndexIgnoringCase(languages, settings.Language) < 0 &&
        languageGiven) {
        std::string listed;
        for (const std::u16string& language : languages)
            listed += (listed.empty() ? "" : ", ") + Utf8(language);
        throw CommandError("Language: \"" + Utf8(settings.Language) +
                               "\" has no language file in \"" + Utf8(toolFolder) +
                               "Languages\"; the languages are: " + listed,
                           kExitFailure);
    }
    // If the normalised Language differs from the one given, the run warns and goes on, saving
    // what the window would.
    const TProductSettings saved = AsTheWindowShows(settings, toolFolder);
    if (saved.Language != settings.Language)
        err << "warning: Language: \"" << Utf8(settings.Language)
            << "\" has no language file; it is saved empty, as the window would\n";

    // --file names the files themselves; a project name, the window's rule:
    // the project is saved under its Name.
    const std::u16string file = args.File ? place.File : ProjectFilePath(place.Folder, saved.Name);
    // Refused before any preview or write, so new without --force changes nothing and also shows
    // no preview over an existing project.
    if (request.RefuseExisting)
        refuseExisting(file);
    std::vector<PlannedFile> files{{file, ProjectFileBytes(saved)}};
    // CompanionBytes gives no bytes when there is nothing to write. An existing companion is still
    // planned without bytes, so the preview and the report cover it.
    const std::optional<std::string> companion =
        CompanionBytes(saved.Changes, CompanionEncoding(saved.Changes, request.WhatsNewEncoding));
    if (companion || FileExists(CompanionPath(file)))
        files.push_back({CompanionPath(file), companion});
    // A preview changes nothing.
    if (args.DryRun || args.Diff) {
        Preview(args, out, files);
        return kExitOk;
    }
    if (args.File) {
        // --file writes to the named files themselves, without the window's dialogs.
        WriteProjectFiles(file, saved, request.WhatsNewEncoding);
    } else {
        ConsoleDialogs dialogs(out, err);
        // What the window would warn of and not save fails the run.
        dialogs.WarningsFail = true;
        const SaveOutcome outcome =
            SaveProject(place.Folder, saved, request.WhatsNewEncoding, dialogs);
        if (outcome.Result == SaveResult::NoName)
            throw CommandError("Name: the product name is empty, so nothing was saved",
                               kExitFailure);
        // Any other result that is not Saved ends the run with kExitFailure, and this function
        // prints no message of its own.
        if (outcome.Result != SaveResult::Saved)
            return kExitFailure;
    }
    // Reported only after a successful write; the preview branch above has already returned.
    ReportWritten(args, out, files);
    return kExitOk;
}

} // namespace tarvel::cli
