// "Test Updater": starts the updater that was set up in the product's folder,
// with the switch chosen for the test.
#pragma once

#include "core/ProductSettings.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <optional>
#include <string>

namespace tarvel {

struct TestUpdaterInput {
    std::u16string MainExe;  // the main executable's path as typed
    std::u16string Switches; // the test switch chosen or typed
    std::u16string Caption;  // the caption of the messages
};

struct TestUpdaterResult {
    // The folder of the main executable; set on every run, checks or not.
    std::u16string TargetFolder;
    // The setting at fault, which takes the focus.
    std::optional<SettingField> Focus;
};

inline constexpr std::u16string_view kMainExeFolderMissingText =
    u"Folder of the main executable file does not exist.";
inline constexpr std::u16string_view kUpdaterFilesMissingText =
    u"File \"Updater.exe\" or/and \"Updater.ini\" not found.\r\n"
    u"Click the \"Generate Updater.ini\" button.";

// The parameters the updater gets for a switch box text: the text whole and
// untouched when it holds a '/', else none.
std::u16string TestSwitchParameters(std::u16string_view switches);

TestUpdaterResult TestUpdater(const TestUpdaterInput& input, Shell& shell, Dialogs& dialogs);

} // namespace tarvel
