/*
 * Reads and writes a project's INI file and its What's New companion, and fingerprints both so a
 * later save can tell whether another program changed them. Each key is a SettingKey whose Field
 * MemberOf turns into a pointer to a TProductSettings member; readKey and writeKey pick the INI
 * call by that member's type. WriteProjectFiles builds the bytes of both files in memory and hands
 * them to ReplaceFiles together. It then returns fingerprints of those same bytes, for comparison
 * with what ReadProjectFilesState finds later.
 */
#include "store/ProjectFile.h"

#include "core/IniFiles.h"
#include "core/TextFiles.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "store/SettingKeys.h"

#include <functional>
#include <vector>

namespace tarvel {

namespace {

void readKey(const TMemIniFile& ini, const SettingKey& key, TProductSettings& settings) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::u16string>)
                settings.*member = ini.ReadString(kProjectSection, key.Key, key.TextDefault);
            else if constexpr (std::is_same_v<Value, bool>)
                settings.*member = ini.ReadBool(kProjectSection, key.Key, key.Default != 0);
            else
                settings.*member = ini.ReadInteger(kProjectSection, key.Key, key.Default);
        },
        MemberOf(key.Field));
}

// remove_cvref_t is needed because settings is const: settings.*member is then a const reference
// and would match neither std::u16string nor bool.
void writeKey(TMemIniFile& ini, const SettingKey& key, const TProductSettings& settings) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::u16string>)
                ini.WriteString(kProjectSection, key.Key, settings.*member);
            else if constexpr (std::is_same_v<Value, bool>)
                ini.WriteBool(kProjectSection, key.Key, settings.*member);
            else
                ini.WriteInteger(kProjectSection, key.Key, settings.*member);
        },
        MemberOf(key.Field));
}

} // namespace

// Either separator is refused because JoinPath would otherwise place the .ini in a subfolder or,
// through "..", above the project folder. An empty name yields no problem here.
std::u16string ProductNameProblem(std::u16string_view name) {
    if (name.find_first_of(u"/\\") != std::u16string_view::npos)
        return u"The product name \"" + std::u16string(name) +
               u"\" cannot be used: it must not contain \"/\" or \"\\\", because the project "
               u"file would then lie outside the project folder.";
    if (name == u"." || name == u"..")
        return u"The product name \"" + std::u16string(name) +
               u"\" cannot be used: \".\" and \"..\" name folders, not projects.";
    return {};
}

std::u16string ProjectFilePath(std::u16string_view projectFolder, std::u16string_view name) {
    return JoinPath(projectFolder, std::u16string(name) + u".ini");
}

std::u16string CompanionPath(std::u16string_view projectFile) {
    // The path must end in ".ini", as ProjectFilePath makes it; the last four characters are
    // replaced, so "App/Foo.ini" becomes "App/Foo.txt".
    return std::u16string(projectFile.substr(0, projectFile.size() - 4)) + u".txt";
}

TProductSettings ReadProjectFile(std::u16string_view path) {
    const TMemIniFile ini(std::u16string(path), TextEncoding::Utf8);
    TProductSettings settings;
    settings.Changes.clear();
    for (const SettingKey& key : ProjectKeys())
        readKey(ini, key, settings);
    // Older versions kept the URL parameters under another key.
    settings.URLParameters =
        ini.ReadString(kProjectSection, KeyOf(SettingField::URLParameters),
                       ini.ReadString(kProjectSection, kOlderUrlParametersKey, u""));
    return settings;
}

namespace {

// The document starts empty rather than from the file on disk, so keys not in ProjectKeys are
// dropped and the file holds only the listed keys, in list order.
TMemIniFile projectDocument(std::u16string_view path, const TProductSettings& settings) {
    TMemIniFile ini = TMemIniFile::FromBytes(std::u16string(path), {}, TextEncoding::Utf8);
    const std::span<const SettingKey> keys = ProjectKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const SettingField field = keys[i].Field;
        if (field == SettingField::GUID || field == SettingField::Version) {
            // GUID and Version are written only when Method lies between kMethodRegistryGuid and
            // kMethodUpdaterIni inclusive.
            const bool knownSource =
                settings.Method >= kMethodRegistryGuid && settings.Method <= kMethodUpdaterIni;
            if (!knownSource)
                continue;
            // The Updater.ini source writes its own value first.
            const bool swap = settings.Method == kMethodUpdaterIni;
            // Under the Updater.ini source each of the pair writes its neighbour: at GUID's
            // position keys[i + 1], at Version's keys[i - 1], which reverses their order in the
            // file. This relies on GUID and Version being adjacent in ProjectKeys with GUID first.
            writeKey(ini, swap ? keys[i + (field == SettingField::GUID ? 1 : -1)] : keys[i],
                     settings);
            continue;
        }
        writeKey(ini, keys[i], settings);
    }
    return ini;
}

} // namespace

std::string ProjectFileBytes(const TProductSettings& settings) {
    // An empty path gives a document tied to no file; Serialize yields the bytes that UpdateFile
    // would write.
    return projectDocument(u"", settings).Serialize();
}

void WriteProjectFile(std::u16string_view path, const TProductSettings& settings) {
    projectDocument(path, settings).UpdateFile();
}

std::optional<CompanionText> ReadCompanion(std::u16string_view projectFile, TextEncoding current) {
    const std::u16string path = CompanionPath(projectFile);
    if (!FileExists(path))
        return std::nullopt;
    CompanionText companion;
    companion.Encoding = current;
    // A load failure does not drop the companion. The result still carries the encoding and a
    // Problem for the user, and Text stays empty.
    try {
        companion.Text = LoadWhatsNewText(path, companion.Encoding);
    } catch (const Exception& e) {
        companion.Problem =
            u"The What's New text could not be loaded from \"" + path + u"\".\r\r" + e.message();
    }
    return companion;
}

std::optional<std::string> CompanionBytes(std::u16string_view text, TextEncoding encoding) {
    // No bytes for an empty text: WriteProjectFiles takes the missing bytes as a request to delete
    // the companion.
    if (text.empty())
        return std::nullopt;
    std::string bytes(EncodingPreamble(encoding));
    bytes += EncodeText(text, encoding);
    return bytes;
}

void WriteCompanion(std::u16string_view projectFile, std::u16string_view text,
                    TextEncoding encoding) {
    const std::u16string path = CompanionPath(projectFile);
    if (!text.empty()) {
        SaveWhatsNewText(path, text, encoding);
        return;
    }
    // With an empty text an existing companion is deleted; a missing one is no error.
    if (FileExists(path) && !DeleteFile(path))
        throw Exception(u"Cannot delete file \"" + path + u"\"");
}

TextEncoding CompanionEncoding(std::u16string_view text, TextEncoding remembered) {
    // Only ANSI is reconsidered. The text is round-tripped through the active code page, and any
    // character the page lacks comes back different, so the comparison fails and UTF-8 is chosen.
    // Under a UTF-8 ANSI page nothing can be lost.
    if (remembered != TextEncoding::Ansi)
        return remembered;
    const unsigned page = GetACP();
    if (page == kCodePageUtf8 || AnsiToUtf16(Utf16ToAnsi(text, page), page) == text)
        return remembered;
    return TextEncoding::Utf8;
}

namespace {

// The fingerprint is the size plus std::hash of the bytes. std::hash need only agree within one
// execution, so a fingerprint is meaningful only against one made by the same run.
std::string fingerprint(std::string_view bytes) {
    return std::to_string(bytes.size()) + ":" +
           std::to_string(std::hash<std::string_view>{}(bytes));
}

// A missing file gives an empty string and an unreadable one "unreadable:<errno>", so neither can
// equal the "<size>:<hash>" of a file that was read.
std::string fingerprintOf(std::u16string_view path) {
    if (!FileExists(path))
        return {};
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return "unreadable:" + std::to_string(bytes.error().Errno);
    return fingerprint(*bytes);
}

} // namespace

ProjectFilesState ReadProjectFilesState(std::u16string_view projectFile) {
    return {std::u16string(projectFile), fingerprintOf(projectFile),
            fingerprintOf(CompanionPath(projectFile))};
}

ProjectFilesWrite WriteProjectFiles(std::u16string_view projectFile,
                                    const TProductSettings& settings, TextEncoding remembered) {
    ProjectFilesWrite written;
    written.CompanionEncoding = CompanionEncoding(settings.Changes, remembered);
    const std::u16string companion = CompanionPath(projectFile);
    // The project file is always first, so failed index 0 and files.front() both refer to it.
    std::vector<FileReplacement> files{{std::u16string(projectFile), ProjectFileBytes(settings)}};
    std::optional<std::string> text = CompanionBytes(settings.Changes, written.CompanionEncoding);
    // An empty text deletes the companion, so that an old text does not
    // come back at the next load; anything but a file there is left alone.
    if (text || FileExists(companion))
        files.push_back({companion, text});
    // ReplaceFiles reports in `failed` which entry it stopped at. An entry without bytes was a
    // deletion, which decides the message raised.
    size_t failed = 0;
    if (Result<void> saved = ReplaceFiles(files, &failed); !saved) {
        const FileReplacement& file = files[failed];
        if (!file.Bytes)
            throw Exception(u"Cannot delete file \"" + file.Path + u"\"");
        throw Exception(CannotCreateFileMessage(file.Path, saved.error().Message));
    }
    // What the files hold now is what was just written.
    written.State = {std::u16string(projectFile), fingerprint(*files.front().Bytes),
                     text ? fingerprint(*text) : std::string()};
    return written;
}

} // namespace tarvel
