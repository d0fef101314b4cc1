/*
 * Runs the checks made before a release on a project's settings and the tool folder, and collects
 * the results as Findings. Each finding has an id, a level, the setting's key, a message, and
 * optionally What's New line numbers. RunPublishChecks calls every check in a fixed order, each
 * appending to one shared vector. A check never stops the others, so the findings come out in that
 * order. PublishCheckIds gives the table of ids, their usual levels and what each covers;
 * SameVersion and IsGuidForm are helpers the checks and their callers share.
 */
#include "cli/PublishChecks.h"

#include "cli/Project.h"
#include "core/ProductVersion.h"
#include "core/SingleLineText.h"
#include "core/TextFiles.h"
#include "generators/CodePageLosses.h"
#include "generators/UpdaterIniDocument.h"
#include "generators/UpdaterIniPaths.h"
#include "generators/WhatsNewSections.h"
#include "platform/CharUpper.h"
#include "platform/FileSystem.h"
#include "platform/TextUtil.h"
#include "platform/VersionInfo.h"
#include "store/SettingKeys.h"

#include <algorithm>
#include <optional>

namespace tarvel::cli {

namespace {

using Findings = std::vector<Finding>;

// KeyOf returns a view; the copy gives the findings an owned string.
std::u16string Key(SettingField field) {
    return std::u16string(KeyOf(field));
}

std::string Quoted(std::u16string_view text) {
    std::string quoted = "\"";
    quoted += Utf8(text);
    quoted += '"';
    return quoted;
}

std::string LineList(const std::vector<size_t>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? ", " : "") + std::to_string(lines[i]);
    return text;
}

// An unknown machine value is shown as its decimal number.
std::string MachineName(uint16_t machine) {
    switch (machine) {
    case kMachineI386:
        return "i386 (32-bit)";
    case kMachineAmd64:
        return "x64 (64-bit)";
    case kMachineArm64:
        return "ARM64 (64-bit)";
    default:
        return "machine type " + std::to_string(machine);
    }
}

// The main executable: there, readable, with version information that
// agrees with NewVersion, built for the machine "App is 64-bit" says.
void CheckMainExecutable(const TProductSettings& s, Findings& findings) {
    // Missing or unreadable version information fails the release only when the main executable is
    // where the installed version comes from; under any other method it is a note.
    const bool isSource = s.Method == kMethodMainExecutable;
    const FindingLevel level = isSource ? FindingLevel::Error : FindingLevel::Note;
    const std::string why = isSource ? ", and the updater reads the installed version from it" : "";
    const std::u16string field = Key(SettingField::MainExe);
    if (s.MainExe.empty()) {
        findings.push_back({"main-exe", level, field, "MainExe is empty" + why, {}});
        return;
    }
    // Each early return below stops the remaining checks, since a missing or unreadable file has
    // no version or header to compare.
    if (!FileExists(s.MainExe)) {
        findings.push_back({"main-exe",
                            level,
                            field,
                            "the main executable " + Quoted(s.MainExe) + " does not exist" + why,
                            {}});
        return;
    }
    const ImageHeader header = ReadImageHeader(s.MainExe);
    if (!header.Readable) {
        findings.push_back({"main-exe",
                            level,
                            field,
                            "the main executable " + Quoted(s.MainExe) + " cannot be read" + why,
                            {}});
        return;
    }
    // A version that differs from NewVersion is a warning whatever the method; an empty one is
    // reported at the main-exe level, and the machine check still follows.
    const std::u16string version = ReadProductVersion(s.MainExe, s.UpdaterParameters);
    if (version.empty()) {
        findings.push_back(
            {"main-exe",
             level,
             field,
             "the main executable " + Quoted(s.MainExe) + " has no version information" + why,
             {}});
    } else if (!SameVersion(version, s.NewVersion)) {
        findings.push_back({"version-mismatch",
                            FindingLevel::Warning,
                            Key(SettingField::NewVersion),
                            "NewVersion is " + Quoted(s.NewVersion) +
                                " but the main executable's version information says " +
                                Quoted(version),
                            {}});
    }
    // A header without a machine value produces no machine-type finding.
    if (!header.Machine)
        return;
    // x64 and ARM64 both count as 64-bit. Any machine that is neither is also neither mismatch, so
    // it passes. For example, "App is 64-bit" ticked with an i386 image gives a warning.
    const bool is64 = *header.Machine == kMachineAmd64 || *header.Machine == kMachineArm64;
    const bool is32 = *header.Machine == kMachineI386;
    if ((s.Is64Bit && is32) || (!s.Is64Bit && is64))
        findings.push_back(
            {"machine-type",
             FindingLevel::Warning,
             Key(SettingField::Is64Bit),
             std::string("\"App is 64-bit\" is ") + (s.Is64Bit ? "ticked" : "not ticked") +
                 " but the main executable is built for " + MachineName(*header.Machine),
             {}});
}

// What update.txt would write as '?': the What's New text by its lines, as
// before, and the new version and the download link beside it.
void CheckCodePage(const TProductSettings& s, unsigned codePage, Findings& findings) {
    // The What's New losses carry line numbers and get their own id; losses in NewVersion or
    // DownloadLink are reported by field under "codepage".
    for (const CodePageLoss& loss :
         UpdateTxtCodePageLosses(s.NewVersion, s.DownloadLink, s.Changes, codePage)) {
        const std::string cannot =
            Quoted(loss.Characters) + " cannot be written in code page " + std::to_string(codePage);
        if (loss.Field == SettingField::Changes) {
            findings.push_back(
                {"whatsnew-codepage", FindingLevel::Warning, Key(loss.Field),
                 LineList(loss.Lines) + ": " + cannot + "; the updater would show \"?\"",
                 loss.Lines});
            continue;
        }
        findings.push_back(
            {"codepage",
             FindingLevel::Warning,
             Key(loss.Field),
             Utf8(Key(loss.Field)) + ": " + cannot + "; update.txt would hold \"?\" in their place",
             {}});
    }
}

// A single-line value holding a line break: Updater.ini, update.txt and the
// project file would read the rest as keys of their own.
void CheckLineBreaks(const TProductSettings& s, Findings& findings) {
    for (SettingField field : SingleLineFields()) {
        // FieldWithLineBreak takes a list of fields; passing a one-item array tests one field at a
        // time, so each field with a line break gets its own finding.
        const SettingField one[] = {field};
        if (!FieldWithLineBreak(s, one))
            continue;
        findings.push_back({"line-break",
                            FindingLevel::Error,
                            Key(field),
                            Utf8(Key(field)) +
                                " holds a line break; the files it is written to would read the "
                                "rest as keys of their own, so the generators refuse it",
                            {}});
    }
}

// The lines that update.txt's sections never receive, and headers whose
// section an earlier header already filled.
void CheckSections(const std::vector<std::u16string>& lines, Findings& findings) {
    std::vector<size_t> beforeFirst, afterNonHeader, repeated;
    std::vector<std::u16string> seen;
    enum { BeforeFirst, InSection, AfterNonHeader } state = BeforeFirst;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        if (IsVersionHeader(line)) {
            // The first and last characters, the brackets, are dropped. Repeats are compared as
            // text ignoring case, not by SameVersion, so "[1.2]" and "[1.2.0]" do not count as a
            // repeat.
            const std::u16string name = line.substr(1, line.size() - 2);
            const bool again = std::any_of(seen.begin(), seen.end(), [&](const std::u16string& n) {
                return SameTextIgnoringCase(n, name);
            });
            if (again)
                repeated.push_back(i + 1);
            else
                seen.push_back(name);
            state = InSection;
            continue;
        }
        // The bracketed line itself is recorded, and every non-empty line after it is recorded
        // too, until the next version header.
        if (line.starts_with(u'[')) {
            afterNonHeader.push_back(i + 1);
            state = AfterNonHeader;
            continue;
        }
        if (line.empty())
            continue;
        if (state == BeforeFirst)
            beforeFirst.push_back(i + 1);
        else if (state == AfterNonHeader)
            afterNonHeader.push_back(i + 1);
    }
    const std::u16string field = Key(SettingField::Changes);
    if (!beforeFirst.empty())
        findings.push_back({"whatsnew-sections", FindingLevel::Warning, field,
                            LineList(beforeFirst) +
                                ": text before the first version header (such as [1.2]) reaches "
                                "no section",
                            beforeFirst});
    if (!afterNonHeader.empty())
        findings.push_back({"whatsnew-sections", FindingLevel::Warning, field,
                            LineList(afterNonHeader) +
                                ": a line starting with \"[\" that is no version header, and the "
                                "text after it, reach no section",
                            afterNonHeader});
    if (!repeated.empty())
        findings.push_back({"whatsnew-sections", FindingLevel::Warning, field,
                            LineList(repeated) +
                                ": the version header repeats an earlier one, and its lines "
                                "overwrite that section's",
                            repeated});
}

// The addresses. One the generators refuse (none, or the placeholder of
// UpdateURL) fails the release; the others are warned of.
void CheckAddress(const std::u16string& value, std::u16string_view placeholder, SettingField field,
                  Findings& findings) {
    const std::u16string key = Key(field);
    const bool isUpdateUrl = field == SettingField::UpdateURL;
    if (value.empty()) {
        findings.push_back(
            {"address",
             FindingLevel::Error,
             key,
             Utf8(key) + " is empty; " +
                 (isUpdateUrl ? "updater-ini and update-txt refuse" : "update-txt refuses") +
                 " to write without it",
             {}});
        return;
    }
    if (Trim(value).empty()) {
        findings.push_back({"address", FindingLevel::Warning, key, Utf8(key) + " is blank", {}});
        return;
    }
    if (value == placeholder) {
        findings.push_back(
            {"address",
             isUpdateUrl ? FindingLevel::Error : FindingLevel::Warning,
             key,
             Utf8(key) + " still holds the placeholder " + Quoted(value) +
                 (isUpdateUrl ? "; updater-ini and update-txt refuse to write it" : ""),
             {}});
        return;
    }
    if (value.size() >= 7 && SameTextIgnoringCase(value.substr(0, 7), u"http://"))
        findings.push_back({"address",
                            FindingLevel::Warning,
                            key,
                            Utf8(key) +
                                " uses http:// rather than https://: an update fetched without "
                                "TLS can be replaced on the way",
                            {}});
}

// update.txt names the new version; update-txt refuses to write without one.
void CheckNewVersion(const TProductSettings& s, Findings& findings) {
    if (!s.NewVersion.empty())
        return;
    findings.push_back({"new-version",
                        FindingLevel::Error,
                        Key(SettingField::NewVersion),
                        "NewVersion is empty; update-txt refuses to write without it",
                        {}});
}

// The updater shows the notes of the section named by the new version; a
// first section of another version means the release's notes were not
// added, and the old release's notes lead the text.
void CheckWhatsNewTop(const TProductSettings& s, Findings& findings) {
    // Skipped when either value is empty; an empty NewVersion is already reported by
    // CheckNewVersion.
    if (s.Changes.empty() || s.NewVersion.empty())
        return;
    const std::vector<std::u16string> lines = SplitLines(s.Changes);
    const std::u16string field = Key(SettingField::Changes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsVersionHeader(lines[i]))
            continue;
        const std::u16string name = lines[i].substr(1, lines[i].size() - 2);
        // Only the first version header is compared, by SameVersion, so "[5.3]" agrees with
        // NewVersion "5.3.0". The loop returns after that header whether or not it matches.
        if (!SameVersion(name, s.NewVersion))
            findings.push_back({"whatsnew-top",
                                FindingLevel::Warning,
                                field,
                                "line " + std::to_string(i + 1) +
                                    ": the first version section is " + Quoted(lines[i]) +
                                    " but NewVersion is " + Quoted(s.NewVersion) +
                                    ": the release would ship another version's notes first",
                                {i + 1}});
        return;
    }
    findings.push_back({"whatsnew-top",
                        FindingLevel::Warning,
                        field,
                        "What's New has no version section; [" + Utf8(s.NewVersion) +
                            "] and the release's notes should come first",
                        {}});
}

void CheckToolFiles(const PublishCheckInput& input, Findings& findings) {
    const TProductSettings& s = input.Settings;
    const std::u16string& tool = input.ToolFolder;
    // The tool folder is joined to file names directly, so it must end in a separator, as
    // ToolFolderOf gives it.
    if (!FileExists(tool + u"Updater.exe"))
        findings.push_back({"tool-files",
                            FindingLevel::Error,
                            u"Updater.exe",
                            "Updater.exe is missing from the tool folder " + Quoted(tool) +
                                "; updater-ini cannot copy it",
                            {}});
    // Downloader.exe is required only when the project uses the downloader, either ticked or
    // implied by the other settings.
    if ((s.CheckUseDownloader || DownloaderImplied(s)) && !FileExists(tool + u"Downloader.exe"))
        findings.push_back({"tool-files",
                            FindingLevel::Error,
                            u"Downloader.exe",
                            "Downloader.exe, which the product's updates need, is missing from "
                            "the tool folder " +
                                Quoted(tool),
                            {}});
    if (!FindLanguageFile(tool, s.Language)) {
        // The message also names English.txt unless the language is already English, compared
        // ignoring case.
        const bool english = SameTextIgnoringCase(s.Language, u"English");
        findings.push_back({"tool-files",
                            FindingLevel::Error,
                            Key(SettingField::Language),
                            "no language file " + Quoted(s.Language + u".txt") +
                                (english ? "" : " nor \"English.txt\"") + " in " +
                                Quoted(tool + u"Languages"),
                            {}});
    }
}

} // namespace

// Note breaks out to the shared return, so any value outside the three named levels also reads
// "note".
const char* LevelName(FindingLevel level) {
    switch (level) {
    case FindingLevel::Error:
        return "error";
    case FindingLevel::Warning:
        return "warning";
    case FindingLevel::Note:
        break;
    }
    return "note";
}

bool SameVersion(std::u16string_view a, std::u16string_view b) {
    // Parses dot-separated decimal parts. A part that has reached 100000000 refuses another digit,
    // so a 10-digit part makes the text non-numeric, and no part can overflow. An empty part, as
    // in "1..2" or ".1", refuses the whole text.
    const auto numbers = [](std::u16string_view text) -> std::optional<std::vector<unsigned long>> {
        std::vector<unsigned long> parts;
        unsigned long part = 0;
        bool digits = false;
        for (char16_t c : Trim(text)) {
            if (c == u'.') {
                if (!digits)
                    return std::nullopt;
                parts.push_back(part);
                part = 0;
                digits = false;
            } else if (c >= u'0' && c <= u'9' && part < 100000000) {
                part = part * 10 + (c - u'0');
                digits = true;
            } else {
                return std::nullopt;
            }
        }
        if (!digits)
            return std::nullopt;
        parts.push_back(part);
        while (parts.size() > 1 && parts.back() == 0)
            parts.pop_back();
        return parts;
    };
    const auto x = numbers(a), y = numbers(b);
    if (x && y)
        return *x == *y;
    // When either side is not a plain dotted number, the trimmed texts are compared ignoring case,
    // so "v1.4" matches "V1.4" but not "1.4".
    return SameTextIgnoringCase(Trim(a), Trim(b));
}

// The text must be exactly as long as the 38-character shape. Each 'x' position takes any hex
// digit, and every other position must match the brace or hyphen exactly.
bool IsGuidForm(std::u16string_view text) {
    constexpr std::u16string_view shape = u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == u'x' ? HexDigitValue(text[i]) < 0 : text[i] != shape[i])
            return false;
    }
    return true;
}

std::span<const PublishCheck> PublishCheckIds() {
    // The second column is the level a check usually reports. The table is static, so the returned
    // span stays valid for the whole run.
    static constexpr PublishCheck kChecks[] = {
        {"main-exe", "error",
         "the main executable missing, unreadable or without version information (a note when "
         "the version source is not the main executable)"},
        {"version-mismatch", "warning",
         "NewVersion differs from the main executable's version (1.4 and 1.4.0.0 agree)"},
        {"machine-type", "warning",
         "\"App is 64-bit\" against the machine in the executable's PE header"},
        {"line-break", "error",
         "a line break in a value kept on one line (every setting but the What's New text)"},
        {"codepage", "warning",
         "characters of NewVersion or DownloadLink the ANSI code page cannot hold"},
        {"whatsnew-codepage", "warning",
         "What's New characters the ANSI code page cannot hold (the updater shows \"?\")"},
        {"new-version", "error", "an empty NewVersion, which update-txt refuses"},
        {"whatsnew-top", "warning",
         "a first version section of What's New other than NewVersion (5.3 and 5.3.0 agree), "
         "or none"},
        {"whatsnew-sections", "warning",
         "What's New lines that reach no section, and repeated version headers"},
        {"address", "error",
         "an empty UpdateURL or DownloadLink, or the placeholder UpdateURL, which the generators "
         "refuse (a warning: a blank or placeholder DownloadLink, or http://)"},
        {"tool-files", "error",
         "Updater.exe, a needed Downloader.exe or the language file missing from the tool "
         "folder"},
        {"guid-form", "warning",
         "a GUID not of the form {8-4-4-4-12 hex digits} under the registry source"},
    };
    return kChecks;
}

// The findings come out in the order of these calls. CheckSections runs on empty What's New text
// too, where it finds nothing.
std::vector<Finding> RunPublishChecks(const PublishCheckInput& input) {
    const TProductSettings& s = input.Settings;
    Findings findings;
    CheckMainExecutable(s, findings);
    CheckLineBreaks(s, findings);
    CheckCodePage(s, input.CodePage, findings);
    CheckNewVersion(s, findings);
    CheckWhatsNewTop(s, findings);
    CheckSections(SplitLines(s.Changes), findings);
    CheckAddress(s.UpdateURL, kDefaultUpdateUrl, SettingField::UpdateURL, findings);
    CheckAddress(s.DownloadLink, kDefaultDownloadLink, SettingField::DownloadLink, findings);
    CheckToolFiles(input, findings);
    // The GUID's form matters only when the installed version comes from the registry through the
    // GUID; under other methods any GUID passes.
    if (s.Method == kMethodRegistryGuid && !IsGuidForm(s.GUID))
        findings.push_back({"guid-form",
                            FindingLevel::Warning,
                            Key(SettingField::GUID),
                            "GUID " + Quoted(s.GUID) +
                                " is not of the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}",
                            {}});
    return findings;
}

} // namespace tarvel::cli
