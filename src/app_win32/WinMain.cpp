// Program entry of the native window: the arguments, the one window and the
// message loop, which ends when the window is closed.
#include "app_win32/Win32Dialogs.h"
#include "app_win32/Win32Window.h"
#include "form/ErrorBox.h"
#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "store/ProjectFolder.h"

#include <windows.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

// For the screenshot, the start-up benchmark and the installation's tests:
// only show the window, then leave without the closing sequence (it would
// save the registry state of a run that nobody used). An environment
// variable, since the tool's command line has no options but /A.
bool QuitAfterShow() {
    return GetEnvironmentVariableW(L"TARVEL_QUIT_AFTER_SHOW", nullptr, 0) > 0;
}

// What an installation provides for each user, as the Linux launcher does:
// the tool's folder among the user's roaming settings, in which start-up
// makes the projects' folder (one level). One that cannot be made is left
// to start-up, which reports it in its error box.
void ProvideUserFolder() {
    if (tarvel::GetAppDataFolder().empty())
        return;
    static_cast<void>(tarvel::CreateDir(tarvel::ProjectBaseFolder()));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
    std::vector<std::u16string> arguments = tarvel::SplitCommandLine(line ? line : u"");
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    tarvel::SetCommandLineArguments(std::move(arguments));

    // The file dialogs use the shell's objects, which want an apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    ProvideUserFolder();
    tarvel::Win32Dialogs dialogs;
    const bool quitAfterShow = QuitAfterShow();
    dialogs.Unattended = quitAfterShow;
    tarvel::Win32WindowSetup setup;
    setup.Created = [&dialogs](HWND created) { dialogs.SetOwner(created); };
    setup.QuitOnClose = true;
    try {
        tarvel::Win32Window window(dialogs, setup);
        window.Show(show);
        if (quitAfterShow) {
            // What the activation runs has run once the posted messages are
            // handled; then the window goes without its closing sequence.
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return 0;
        }
        const int status = tarvel::RunMessageLoop(window.Handle());
        if (SUCCEEDED(com))
            CoUninitialize();
        return status;
    } catch (const tarvel::Exception& error) {
        // The window itself could not be made: nothing else can tell.
        tarvel::ShowErrorBox(dialogs, error.message());
        return 1;
    }
}
