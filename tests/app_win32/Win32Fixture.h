// The native window in process, over a user of its own (registry and
// roaming folder), the tool's folder, scripted dialogs and a shell that
// only records: Start() makes and shows it as the program entry does, the
// helpers act on its real controls as the user's input does.
#pragma once

#include "app_win32/Win32Window.h"
#include "platform/CommandLine.h"
#include "platform/TRegistry.h"
#include "store/RegistryState.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::test {

// Handles the messages waiting, as the event loop would between inputs.
inline void ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class Win32Fixture : public testing::Test {
  protected:
    Win32Fixture() {
        // The tool's base folder is made by its installation.
        std::filesystem::create_directories(NativePath(Config.file("Tarvel Updater")));
    }
    ~Win32Fixture() override {
        Window.reset();
        SetCommandLineArguments(std::vector<std::u16string>{});
    }

  public:
    void Start(std::vector<std::u16string> arguments = {}) {
        Form = nullptr;
        Window.reset();
        SetCommandLineArguments(std::move(arguments));
        Win32WindowSetup setup;
        setup.AppFolder = Tool.path16() + kSep16;
        setup.ShellService = &Shell;
        setup.Dpi = 96;
        Window = std::make_unique<Win32Window>(Dialogs, setup);
        Form = &Window->Form;
        Window->Show(SW_SHOWNORMAL);
        SetForegroundWindow(Window->Handle());
        ProcessMessages();
        // The first activation, whether or not the system gave it.
        Form->Activate();
    }

    // Closes the window as the user does; true when it closed.
    bool Close() {
        SendMessageW(Window->Handle(), WM_CLOSE, 0, 0);
        ProcessMessages();
        return !IsWindow(Window->Handle());
    }

    HWND Control(std::string_view name) const { return Window->ControlHandle(name); }

    // The user's typing into a box: one WM_CHAR per unit.
    void Type(std::string_view name, std::u16string_view text) const {
        HWND box = Control(name);
        SetFocus(box);
        for (char16_t unit : text)
            SendMessageW(box, WM_CHAR, unit, 0);
    }
    // The user's click on a button or check box.
    void Click(std::string_view name) const { SendMessageW(Control(name), BM_CLICK, 0, 0); }
    // The user's click on a link label (a STATIC that notifies).
    void ClickLabel(std::string_view name) const {
        SendMessageW(Control(name), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(Control(name), WM_LBUTTONUP, 0, 0);
    }
    // The user's pick in a drop-down list: the arrow keys, one item at a time.
    void Pick(std::string_view name, int index) const {
        HWND list = Control(name);
        SetFocus(list);
        for (int guard = 0; guard < 64; ++guard) {
            const auto current = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
            if (current == index)
                return;
            const WPARAM key = current < index ? VK_DOWN : VK_UP;
            SendMessageW(list, WM_KEYDOWN, key, 0);
            SendMessageW(list, WM_KEYUP, key, 0);
        }
    }
    std::u16string TextOf(std::string_view name) const {
        HWND control = Control(name);
        const auto length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        const int got =
            GetWindowTextW(control, reinterpret_cast<wchar_t*>(text.data()), length + 1);
        text.resize(static_cast<size_t>(got));
        return text;
    }
    bool Modified(std::string_view name) const {
        return SendMessageW(Control(name), EM_GETMODIFY, 0, 0) != 0;
    }
    bool Checked(std::string_view name) const {
        return SendMessageW(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    std::string ProjectFolder() const { return Config.file("Tarvel Updater/App"); }
    std::string ProjectFile(std::string_view name) const {
        return ProjectFolder() + kSep + std::string(name);
    }

    TempDir Config;
    TempDir Tool;
    // The registry first: on Windows the roaming folder is a setting in it.
    ScopedRegistry Registry{Config.path()};
    ScopedRoamingFolder Roaming{Config.path()};
    ScriptedDialogs Dialogs;
    RecordingShell Shell;
    std::unique_ptr<Win32Window> Window;
    TForm1* Form = nullptr;
};

} // namespace tarvel::test
