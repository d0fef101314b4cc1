// The system's dialogs as the window shows them: the message box with its
// owner, caption, icon and buttons, and the one-line input of "New...",
// answered here as a user would, from a timer inside their modal loops.
#include "Win32Fixture.h"

#include "app_win32/InputLineDialog.h"
#include "app_win32/WideText.h"
#include "app_win32/Win32Dialogs.h"

#include <functional>

namespace tarvel::test {
namespace {

// What the timer does with the first dialog of the thread it finds.
std::function<bool(HWND dialog)> answer;

// EnumThreadWindows callback. Returning FALSE stops the walk at the first visible window of the
// standard dialog class and stores its handle through `found`.
BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    // Sixteen characters hold "#32770" with its terminator; a longer class name is cut short and
    // never matches.
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A thread timer without a window is delivered by whatever message loop runs on the thread,
// including a dialog's modal loop, so it can act while `show` blocks.
void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findDialog, reinterpret_cast<LPARAM>(&dialog));
    // While `answer` returns false, for example because the dialog lacks its controls yet, the
    // timer stays and retries 20 ms later.
    if (dialog && answer(dialog))
        KillTimer(nullptr, id);
}

std::u16string textOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    // wchar_t is 16 bits on Windows, so the buffer reads as char16_t.
    return reinterpret_cast<const char16_t*>(text);
}

// Runs `show` while the timer answers its dialog with `act`.
template <typename Shown>
Shown answered(const std::function<Shown()>& show, std::function<bool(HWND)> act) {
    // The global is set before the timer starts, so the first tick already sees this answer.
    answer = std::move(act);
    // With no window, SetTimer returns a new identifier, which is what KillTimer needs later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &onTimer);
    // Blocks inside the dialog's modal loop until the timer's posted command ends it.
    Shown shown = show();
    KillTimer(nullptr, timer);
    return shown;
}

class SystemDialogs : public Win32Fixture {
  protected:
    void SetUp() override {
        Start();
        // Owns the dialogs by the main window, which the first test checks through GW_OWNER.
        Owned.SetOwner(Window->Handle());
    }
    Win32Dialogs Owned;
};

TEST_F(SystemDialogs, AQuestionHasTheOwnerCaptionTextAndYesNo) {
    HWND owner = nullptr;
    std::u16string caption;
    const MessageAnswer got = answered<MessageAnswer>(
        [&] {
            return Owned.ShowMessage({Owned.WindowCaption(), u"Save changes for \"x\"?",
                                      MessageIcon::Question, MessageButtons::YesNo});
        },
        [&](HWND box) {
            owner = GetWindow(box, GW_OWNER);
            caption = textOf(box);
            // A posted IDYES command closes the box as if Yes were clicked.
            PostMessageW(box, WM_COMMAND, IDYES, 0);
            return true;
        });
    EXPECT_EQ(got, MessageAnswer::Yes);
    EXPECT_EQ(owner, Window->Handle());
    EXPECT_EQ(caption, kMainWindowCaption) << "the window's caption as it stands";

    const MessageAnswer no = answered<MessageAnswer>(
        [&] {
            // Any caption will do here; only the No answer is checked.
            return Owned.ShowMessage({u"c", u"t", MessageIcon::Question, MessageButtons::YesNo});
        },
        [](HWND box) {
            PostMessageW(box, WM_COMMAND, IDNO, 0);
            return true;
        });
    EXPECT_EQ(no, MessageAnswer::No);
}

TEST_F(SystemDialogs, TheInputLineGivesWhatWasTypedOrNothing) {
    std::u16string prompt, initial;
    const auto typed = answered<std::optional<std::u16string>>(
        [&] {
            return Owned.InputLine({u"New Product", u"Product name:", u"Sample"});
        },
        [&](HWND dialog) {
            prompt = textOf(GetDlgItem(dialog, kInputPromptId));
            initial = textOf(GetDlgItem(dialog, kInputBoxId));
            // Replaces the proposed "Sample" before OK, so the result shows the box's text at
            // closing.
            SetWindowTextW(GetDlgItem(dialog, kInputBoxId), L"Sample Editor");
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
    EXPECT_EQ(typed, std::optional<std::u16string>(u"Sample Editor"));
    EXPECT_EQ(prompt, u"Product name:");
    EXPECT_EQ(initial, u"Sample");

    const auto cancelled = answered<std::optional<std::u16string>>(
        [&] {
            return Owned.InputLine({u"New Product", u"Product name:", u""});
        },
        [](HWND dialog) {
            // Cancel gives no value at all, not an empty string.
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
    EXPECT_FALSE(cancelled);
}

// The save dialog proposes the name it is given and takes an existing file
// without asking whether to replace it: the caller decides that.
TEST_F(SystemDialogs, TheSaveDialogProposesTheNameAndAsksNothingMore) {
    // An existing file, so that any overwrite question would show up as a second dialog.
    Config.write("existing.txt", "old");
    std::u16string proposed;
    int dialogsSeen = 0;
    const auto chosen =
        answered<std::optional<std::u16string>>([&] { return Owned.SaveFile({u"update.txt"}); },
                                                [&](HWND dialog) {
                                                    ++dialogsSeen;
                                                    // The file name box: a combo box's edit (cmb13)
                                                    // or a plain edit (edt1).
                                                    HWND name = GetDlgItem(dialog, 0x47C);
                                                    // Tries both name-box identifiers; if neither exists
                                                    // yet, returning false makes the timer retry.
                                                    if (!name)
                                                        name = GetDlgItem(dialog, 0x480);
                                                    if (!name)
                                                        return false;
                                                    proposed = textOf(name);
                                                    const std::u16string path =
                                                        Config.file16("existing.txt");
                                                    SetWindowTextW(name, Wide(path));
                                                    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                                                    return true;
                                                });
    EXPECT_EQ(proposed, u"update.txt");
    EXPECT_EQ(chosen, std::optional<std::u16string>(Config.file16("existing.txt")));
    EXPECT_EQ(dialogsSeen, 1) << "no question about the existing file";
    // The file's content is unchanged, so choosing it only returns the path.
    EXPECT_EQ(ReadBytes(Config.file("existing.txt")), "old") << "the dialog writes nothing";
}

// The open dialog starts in the folder it is given, and later where the
// last chosen file was.
TEST_F(SystemDialogs, TheOpenDialogStartsInTheGivenFolderThenInTheLastOne) {
    Config.write("first/app.exe", "MZ");
    Config.write("second/other.exe", "MZ");
    const auto choose = [&](const std::u16string& initial, const std::u16string& file,
                            std::u16string& startedIn) {
        return answered<std::optional<std::u16string>>(
            [&] { return Owned.OpenFile({initial}); },
            [&](HWND dialog) {
                wchar_t folder[MAX_PATH] = {};
                // A result of zero or less means the folder cannot be read yet, so the timer tries
                // again.
                if (SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH,
                                 reinterpret_cast<LPARAM>(folder)) <= 0)
                    return false;
                startedIn = reinterpret_cast<const char16_t*>(folder);
                HWND name = GetDlgItem(dialog, 0x47C);
                if (!name)
                    name = GetDlgItem(dialog, 0x480);
                SetWindowTextW(name, Wide(file));
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return true;
            });
    };
    std::u16string startedIn;
    EXPECT_EQ(choose(Config.file16("second"), Config.file16("second/other.exe"), startedIn),
              std::optional<std::u16string>(Config.file16("second/other.exe")));
    EXPECT_EQ(startedIn, Config.file16("second"));
    // An empty initial folder leaves the dialog in "second", where the last file was chosen.
    EXPECT_EQ(choose(u"", Config.file16("first/app.exe"), startedIn),
              std::optional<std::u16string>(Config.file16("first/app.exe")));
    EXPECT_EQ(startedIn, Config.file16("second")) << "where the last file was";
}

} // namespace
} // namespace tarvel::test
