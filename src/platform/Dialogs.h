// The modal interactions of the tool: message boxes, the open and save file
// dialogs and the one-line input. Every operation reaches the user through
// this interface, so the window serves them with real dialogs and the tests
// answer them from a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    std::u16string Caption;
    std::u16string Text;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
};

struct OpenFileRequest {
    // Empty: the dialog keeps the folder it last had.
    std::u16string InitialFolder;
};

struct SaveFileRequest {
    // The file name the dialog proposes (no folder).
    std::u16string FileName;
};

struct InputRequest {
    std::u16string Caption;
    std::u16string Prompt;
    std::u16string Initial;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
    // The chosen existing file's full path, or nothing when cancelled.
    virtual std::optional<std::u16string> OpenFile(const OpenFileRequest& request) = 0;
    // The chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::u16string> SaveFile(const SaveFileRequest& request) = 0;
    // The entered text, or nothing when cancelled.
    virtual std::optional<std::u16string> InputLine(const InputRequest& request) = 0;

    // The captions of the boxes, given by the front end: the window's
    // current caption, for the boxes the window owns, and the application's
    // title, for the plain messages and the error box.
    virtual std::u16string WindowCaption() const = 0;
    virtual std::u16string ApplicationTitle() const = 0;
};

// The message boxes the operations show most, with one OK button.
void ShowPlainMessage(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text);
void ShowInformation(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text);
void ShowWarning(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text);
void ShowError(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text);
// A question with Yes and No; true for Yes.
bool AskYesNo(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text);

} // namespace tarvel
