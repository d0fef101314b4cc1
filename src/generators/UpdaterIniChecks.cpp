/*
 * Decides, without touching the file system, whether Updater.ini may be written.
 * CheckUpdaterIniInput runs its tests in a fixed order and returns at the first one that stops,
 * adding one warning with its focus field. Only the main-executable source can add a warning that
 * does not stop the run, about a missing version. The line-break test comes last and names the
 * field that holds the break.
 */
#include "generators/UpdaterIniChecks.h"

#include "core/SingleLineText.h"
#include "generators/UpdaterIniMessages.h"

namespace tarvel {

namespace {

// Any character at or below space counts as blank, so an empty name or one of spaces, tabs or
// control characters is treated as missing.
bool isBlankOnly(std::u16string_view text) {
    for (char16_t c : text)
        if (c > u' ')
            return false;
    return true;
}

// Takes the verdict by value and keeps the warnings already queued, so a later stop shows the
// missing-version warning before its own.
UpdaterIniVerdict stopWith(UpdaterIniVerdict verdict, std::u16string_view text,
                           SettingField focus) {
    verdict.Warnings.push_back({std::u16string(text), focus});
    verdict.Proceed = false;
    return verdict;
}

} // namespace

std::optional<SettingField> UpdaterIniLineBreak(const TProductSettings& settings,
                                                std::u16string_view versionBoxText) {
    using F = SettingField;
    // This order decides which field is reported when several hold breaks: a name and an update
    // URL both with breaks report Name.
    constexpr SettingField written[] = {F::Name,      F::AppEdition,        F::MainExe,
                                        F::UpdateURL, F::UpdaterParameters, F::URLParameters};
    if (std::optional<SettingField> field = FieldWithLineBreak(settings, written))
        return field;
    // The box text is checked only under the two sources whose keys carry it; under any other
    // source it is not looked at.
    if (!HoldsLineBreak(versionBoxText))
        return std::nullopt;
    if (settings.Method == kMethodRegistryGuid)
        return F::GUID;
    if (settings.Method == kMethodUpdaterIni)
        return F::Version;
    return std::nullopt;
}

UpdaterIniVerdict CheckUpdaterIniInput(const TProductSettings& settings,
                                       std::u16string_view versionBoxText,
                                       std::u16string_view targetFolder,
                                       const UpdaterIniFacts& facts) {
    UpdaterIniVerdict verdict;
    // The name is tested first, so an empty name stops the run before the version box or folder
    // are looked at.
    if (isBlankOnly(settings.Name))
        return stopWith(verdict, kEnterProductNameMessage, SettingField::Name);
    if (settings.Method == kMethodRegistryGuid && versionBoxText.empty())
        return stopWith(verdict, kEnterProductGuidMessage, SettingField::GUID);
    if (settings.Method == kMethodUpdaterIni && versionBoxText.empty())
        return stopWith(verdict, kEnterProductVersionMessage, SettingField::Version);

    // Set before the folder, URL and line-break tests, so a stop in any of them still hands the
    // folder back.
    verdict.TargetFolderDerived = true;
    if (settings.Method == kMethodMainExecutable) {
        // A missing path, a missing file or a missing folder all give the same message and focus.
        if (settings.MainExe.empty() || !facts.MainExeExists || !facts.TargetFolderExists)
            return stopWith(verdict, kSpecifyMainExeMessage, SettingField::MainExe);
        // This warning does not stop the run: the later tests still decide, and it shows first if
        // one of them stops.
        if (versionBoxText.empty())
            verdict.Warnings.push_back(
                {std::u16string(kNoProductVersionMessage), SettingField::MainExe});
    } else if (targetFolder.empty()) {
        return stopWith(verdict, kSpecifyMainExeMessage, SettingField::MainExe);
    }

    // The default address counts as unset.
    if (settings.UpdateURL.empty() || settings.UpdateURL == kDefaultUpdateUrl)
        return stopWith(verdict, UpdateUrlMessage(), SettingField::UpdateURL);
    if (std::optional<SettingField> field = UpdaterIniLineBreak(settings, versionBoxText))
        return stopWith(verdict, LineBreakRefusal(*field, u"\"Updater.ini\""), *field);
    // Reached only when no test stopped, so Proceed implies TargetFolderDerived.
    verdict.Proceed = true;
    return verdict;
}

} // namespace tarvel
