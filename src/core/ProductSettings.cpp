#include "core/ProductSettings.h"

#include "platform/TextUtil.h"

#include <iterator>

namespace tarvel {

namespace {

constexpr SettingField kAllFields[] = {
    SettingField::Name,
    SettingField::AppEdition,
    SettingField::MainExe,
    SettingField::Method,
    SettingField::GUID,
    SettingField::Version,
    SettingField::UpdateURL,
    SettingField::NewVersion,
    SettingField::DownloadLink,
    SettingField::Changes,
    SettingField::Language,
    SettingField::RequireAdmin,
    SettingField::Is64Bit,
    SettingField::SupportOldVer,
    SettingField::CheckUpdaterTitle,
    SettingField::AllowChangeUpdate,
    SettingField::CheckUseDownloader,
    SettingField::ReplaceMainExe,
    SettingField::AutoCheckForUpdate,
    SettingField::UpdateFrequency,
    SettingField::AutoSilentUpdate,
    SettingField::CheckSmartNotification,
    SettingField::SmartMethod,
    SettingField::UpdaterParameters,
    SettingField::URLParameters,
};

} // namespace

SettingMember MemberOf(SettingField field) {
    using S = TProductSettings;
    switch (field) {
    case SettingField::Name:
        return &S::Name;
    case SettingField::AppEdition:
        return &S::AppEdition;
    case SettingField::MainExe:
        return &S::MainExe;
    case SettingField::Method:
        return &S::Method;
    case SettingField::GUID:
        return &S::GUID;
    case SettingField::Version:
        return &S::Version;
    case SettingField::UpdateURL:
        return &S::UpdateURL;
    case SettingField::NewVersion:
        return &S::NewVersion;
    case SettingField::DownloadLink:
        return &S::DownloadLink;
    case SettingField::Changes:
        return &S::Changes;
    case SettingField::Language:
        return &S::Language;
    case SettingField::RequireAdmin:
        return &S::RequireAdmin;
    case SettingField::Is64Bit:
        return &S::Is64Bit;
    case SettingField::SupportOldVer:
        return &S::SupportOldVer;
    case SettingField::CheckUpdaterTitle:
        return &S::CheckUpdaterTitle;
    case SettingField::AllowChangeUpdate:
        return &S::AllowChangeUpdate;
    case SettingField::CheckUseDownloader:
        return &S::CheckUseDownloader;
    case SettingField::ReplaceMainExe:
        return &S::ReplaceMainExe;
    case SettingField::AutoCheckForUpdate:
        return &S::AutoCheckForUpdate;
    case SettingField::UpdateFrequency:
        return &S::UpdateFrequency;
    case SettingField::AutoSilentUpdate:
        return &S::AutoSilentUpdate;
    case SettingField::CheckSmartNotification:
        return &S::CheckSmartNotification;
    case SettingField::SmartMethod:
        return &S::SmartMethod;
    case SettingField::UpdaterParameters:
        return &S::UpdaterParameters;
    case SettingField::URLParameters:
        return &S::URLParameters;
    }
    return &S::Name;
}

std::span<const SettingField> AllSettingFields() {
    return kAllFields;
}

namespace {

int32_t listed(int32_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

} // namespace

TProductSettings AsListed(TProductSettings settings, const std::vector<std::u16string>& languages) {
    settings.Method = listed(settings.Method, std::size(kMethodItems));
    settings.UpdateFrequency = listed(settings.UpdateFrequency, std::size(kFrequencyItems));
    settings.SmartMethod = listed(settings.SmartMethod, std::size(kSmartMethodItems));
    const int language = IndexIgnoringCase(languages, settings.Language);
    settings.Language = language < 0 ? std::u16string() : languages[static_cast<size_t>(language)];
    return settings;
}

} // namespace tarvel
