/*
 * Tests the updater set up in the main executable's folder. It checks that the folder exists, then
 * that both Updater.exe and Updater.ini are there, and starts Updater.exe in that folder with the
 * chosen switch. A failed check shows a warning and moves the focus to the main executable.
 */
#include "integration/TestUpdater.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace tarvel {

std::u16string TestSwitchParameters(std::u16string_view switches) {
    // "/S" is passed as typed; a text without a slash, such as "S", gives no parameters.
    if (switches.find(u'/') == std::u16string_view::npos)
        return {};
    return std::u16string(switches);
}

TestUpdaterResult TestUpdater(const TestUpdaterInput& input, Shell& shell, Dialogs& dialogs) {
    TestUpdaterResult result;
    result.TargetFolder = ExtractFileDir(input.MainExe);
    const std::u16string& folder = result.TargetFolder;

    // An empty path is refused before the folder is looked up.
    if (input.MainExe.empty() || !DirectoryExists(ToLongPath(folder))) {
        ShowWarning(dialogs, input.Caption, kMainExeFolderMissingText);
        result.Focus = SettingField::MainExe;
        return result;
    }
    if (!FileExists(ToLongPath(JoinPath(folder, u"Updater.exe"))) ||
        !FileExists(ToLongPath(JoinPath(folder, u"Updater.ini")))) {
        ShowWarning(dialogs, input.Caption, kUpdaterFilesMissingText);
        result.Focus = SettingField::MainExe;
        return result;
    }
    // A failed start shows nothing, as with any other start of the tool.
    shell.StartProgram(u"Updater.exe", TestSwitchParameters(input.Switches), folder);
    return result;
}

} // namespace tarvel
