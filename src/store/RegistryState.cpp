#include "store/RegistryState.h"

#include "core/Captions.h"
#include "core/SingleLineText.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/TextUtil.h"
#include "store/SettingKeys.h"

namespace tarvel {

namespace {

using F = SettingField;

// The legacy values in the order older versions are read; the version
// source is brought in line after GUID, before the flags.
constexpr SettingField kLegacyOrder[] = {
    F::Name,
    F::MainExe,
    F::UpdateURL,
    F::NewVersion,
    F::DownloadLink,
    F::Changes,
    F::Method,
    F::Version,
    F::GUID,
    F::RequireAdmin,
    F::Is64Bit,
    F::CheckUpdaterTitle,
    F::AllowChangeUpdate,
    F::CheckUseDownloader,
    F::AutoCheckForUpdate,
    F::UpdateFrequency,
    F::AutoSilentUpdate,
    F::CheckSmartNotification,
    F::SmartMethod,
    F::ReplaceMainExe,
    F::UpdaterParameters,
    F::URLParameters,
    F::SupportOldVer,
};

// Told once: the store gives its notice only to the first caller.
void reportStoreNotice(Dialogs& dialogs) {
    if (std::optional<std::u16string> notice = TakeRegistryNotice())
        ShowWarning(dialogs, kMainWindowCaption, *notice);
}

StoredPlacement readPlacement(const TRegistry& registry) {
    StoredPlacement placement;
    if (registry.ReadBool(u"Maximized")) {
        placement.Maximized = true;
        return placement;
    }
    // Each pair is restored as far as it goes; a missing half is no error
    // worth telling.
    if (registry.ValueExists(u"Left")) {
        try {
            placement.Left = registry.ReadInteger(u"Left");
            placement.Top = registry.ReadInteger(u"Top");
        } catch (const Exception&) {
        }
    }
    if (registry.ValueExists(u"Width")) {
        try {
            placement.Width = registry.ReadInteger(u"Width");
            placement.Height = registry.ReadInteger(u"Height");
        } catch (const Exception&) {
        }
    }
    return placement;
}

// A single-line setting as the registry holds it, up to its first line
// break: a value edited by hand must not carry further keys into the files
// the settings are saved to.
std::u16string singleLine(const TRegistry& registry, std::u16string_view name) {
    return std::u16string(UpToLineBreak(registry.ReadString(name)));
}

// Reads one legacy value into the settings and notes it as read. The
// URL parameters are read from the older key first, which counts on its
// own: a newer value that then fails to read leaves the older one.
void readLegacyValue(const TRegistry& registry, SettingField field, LegacySettings& legacy) {
    TProductSettings& settings = legacy.Settings;
    const std::u16string_view name = KeyOf(field);
    if (field == F::Changes) {
        settings.Changes = WithCrLf(registry.ReadString(name));
    } else if (field == F::URLParameters) {
        settings.URLParameters = singleLine(registry, kOlderUrlParametersKey);
        legacy.Read.push_back(field);
        if (registry.ValueExists(name))
            settings.URLParameters = singleLine(registry, name);
        return;
    } else {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::u16string>)
                    settings.*member = singleLine(registry, name);
                else if constexpr (std::is_same_v<Value, bool>)
                    settings.*member = registry.ReadBool(name);
                else
                    settings.*member = registry.ReadInteger(name);
            },
            MemberOf(field));
    }
    legacy.Read.push_back(field);
}

} // namespace

RegistryStartState LoadRegistryState(std::u16string_view projectFolder,
                                     std::u16string_view currentName, Dialogs& dialogs) {
    RegistryStartState state;
    TRegistry registry;
    const bool opened = registry.OpenKey(kRegistryKey, false);
    reportStoreNotice(dialogs);
    if (!opened)
        return state;
    try {
        if (registry.ValueExists(u"Name"))
            state.Name = singleLine(registry, u"Name");
        if (registry.ValueExists(u"Maximized"))
            state.Placement = readPlacement(registry);
    } catch (const Exception&) {
        state.Failure = std::current_exception();
        return state;
    }
    state.Projects = ListProjects(projectFolder, state.Name ? *state.Name : currentName);
    if (state.Projects->Names.empty())
        state.Legacy = ReadLegacySettings(registry);
    return state;
}

LegacySettings ReadLegacySettings(const TRegistry& registry) {
    LegacySettings legacy;
    try {
        for (SettingField field : kLegacyOrder)
            readLegacyValue(registry, field, legacy);
    } catch (const Exception&) {
        // A key of this version holds no legacy settings: the import ends
        // at the first value it lacks, keeping what came before.
    }
    return legacy;
}

void SaveRegistryState(std::u16string_view name, const WindowPlacement& placement,
                       Dialogs& dialogs) {
    // The values go to the store in one write, so that another instance
    // never sees the name of one closing with the placement of another.
    // The store stays locked until then: the notice waits for the user
    // only after that.
    TRegistry registry;
    if (!registry.OpenKeyForWrites(kRegistryKey)) {
        reportStoreNotice(dialogs);
        return;
    }
    try {
        registry.WriteString(u"Name", name);
        registry.WriteBool(u"Maximized", placement.Maximized);
        if (!placement.Maximized) {
            registry.WriteInteger(u"Left", placement.Left);
            registry.WriteInteger(u"Top", placement.Top);
            registry.WriteInteger(u"Width", placement.Width);
            registry.WriteInteger(u"Height", placement.Height);
        }
        registry.CommitWrites();
    } catch (const Exception&) {
        registry.CloseKey();
        reportStoreNotice(dialogs);
        throw;
    }
    reportStoreNotice(dialogs);
}

ScreenPoint OntoPrimaryScreen(const WindowPlacement& window, int32_t screenWidth,
                              int32_t screenHeight) {
    ScreenPoint point{window.Left, window.Top};
    if (screenWidth < window.Left + window.Width)
        point.Left = 10;
    if (screenHeight < window.Top + window.Height)
        point.Top = 10;
    return point;
}

} // namespace tarvel
