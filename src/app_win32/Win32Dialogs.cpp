/*
 * Serves the Dialogs interface on Win32. Messages go through MessageBoxW, or to standard error as
 * UTF-8 when unattended. The file dialogs call comdlg32 functions looked up at first use, and the
 * one-line input calls AskInputLine, with Owner owning each of these. The open dialog remembers in
 * OpenFolder the folder of the last file chosen and starts there unless a request names a folder.
 * A common dialog that fails throws; one that is cancelled returns nothing.
 */
#include "app_win32/Win32Dialogs.h"

#include "app_win32/InputLineDialog.h"
#include "app_win32/WideText.h"
#include "core/Captions.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/WindowsError.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarvel {

namespace {

// Room for the longest path the system takes.
constexpr size_t kPathRoom = 32768;

// Maps the form's icon to its MessageBoxW flag; None gives 0, no icon.
UINT iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
using DialogErrorFunction = DWORD(WINAPI*)();

// The common dialogs' library is loaded when a file dialog is first shown:
// linked in, it (and the printing libraries it brings) loaded at every
// start, before the window, for dialogs most runs never open.
template <typename Function>
Function commonDialogFunction(const char* name, std::u16string_view which) {
    // Loaded once per process and kept; a null handle is kept too, so every later lookup fails the
    // same way.
    static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
    FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    if (!found) {
        std::u16string message = u"Cannot show the ";
        message += which;
        message += u" dialog: comdlg32.dll is not usable.";
        throw Exception(Error{std::move(message), LastSystemError()});
    }
    // Through the type that converts to any function type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// A dialog that failed rather than being cancelled is an error, not a
// choice of nothing.
void throwIfFailed(std::u16string_view which) {
    // CommDlgExtendedError returns 0 when the user cancelled, and a nonzero code when the dialog
    // failed.
    const DWORD code = commonDialogFunction<DialogErrorFunction>("CommDlgExtendedError", which)();
    if (code == 0)
        return;
    std::u16string message = u"Cannot show the ";
    message += which;
    message += u" dialog: common dialog error ";
    // The decimal digits are ASCII, so each char widens to one UTF-16 unit; code 12 gives "common
    // dialog error 12".
    for (char c : std::to_string(code))
        message += static_cast<char16_t>(c);
    throw Exception(message);
}

// The dialog writes the path null-terminated into the buffer; everything from the first zero on is
// dropped.
std::u16string chosen(const std::u16string& buffer) {
    return buffer.substr(0, buffer.find(u'\0'));
}

} // namespace

MessageAnswer Win32Dialogs::ShowMessage(const MessageRequest& request) {
    const bool yesNo = request.Buttons == MessageButtons::YesNo;
    if (Unattended) {
        const std::u16string line = request.Caption + u": " + request.Text + u"\n";
        // First pass: the UTF-8 byte count. The length is given, so no terminator is counted, and
        // bytes ends at the string's own null.
        const int size = WideCharToMultiByte(CP_UTF8, 0, Wide(line), static_cast<int>(line.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, Wide(line), static_cast<int>(line.size()), bytes.data(),
                            size, nullptr, nullptr);
        std::fputs(bytes.c_str(), stderr);
        // A yes/no question is answered No, anything else Ok, as if declined.
        return yesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    const int answer = MessageBoxW(Owner, Wide(request.Text), Wide(request.Caption),
                                   iconOf(request.Icon) | (yesNo ? MB_YESNO : MB_OK));
    // With MB_OK the answer is Ok whatever MessageBoxW returned, 0 on failure included.
    if (!yesNo)
        return MessageAnswer::Ok;
    return answer == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::u16string> Win32Dialogs::OpenFile(const OpenFileRequest& request) {
    if (Unattended)
        return std::nullopt;
    // A named folder overrides the remembered one and becomes the remembered one.
    if (!request.InitialFolder.empty())
        OpenFolder = request.InitialFolder;
    std::u16string file(kPathRoom, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner;
    dialog.lpstrFile = reinterpret_cast<wchar_t*>(file.data());
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // Null lets the system choose the starting folder.
    dialog.lpstrInitialDir = OpenFolder.empty() ? nullptr : Wide(OpenFolder);
    dialog.Flags = kOpenFileFlags;
    const auto show = commonDialogFunction<FileDialogFunction>("GetOpenFileNameW", u"open");
    if (!show(&dialog)) {
        throwIfFailed(u"open");
        return std::nullopt;
    }
    std::u16string path = chosen(file);
    // The chosen file's folder, as ExtractFilePath gives it, is where the next open dialog without
    // an InitialFolder starts.
    OpenFolder = ExtractFilePath(path);
    return path;
}

std::optional<std::u16string> Win32Dialogs::SaveFile(const SaveFileRequest& request) {
    if (Unattended)
        return std::nullopt;
    std::u16string file(kPathRoom, u'\0');
    // A proposal too long for the dialog is left out rather than cut.
    if (request.FileName.size() < file.size())
        file.replace(0, request.FileName.size(), request.FileName);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner;
    dialog.lpstrFile = reinterpret_cast<wchar_t*>(file.data());
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = kSaveFileFlags;
    const auto show = commonDialogFunction<FileDialogFunction>("GetSaveFileNameW", u"save");
    // A false result is either a cancel, which returns nothing, or a failure, which throwIfFailed
    // turns into an exception.
    if (!show(&dialog)) {
        throwIfFailed(u"save");
        return std::nullopt;
    }
    return chosen(file);
}

std::optional<std::u16string> Win32Dialogs::InputLine(const InputRequest& request) {
    if (Unattended)
        return std::nullopt;
    return AskInputLine(Owner, request.Caption, request.Prompt, request.Initial);
}

std::u16string Win32Dialogs::WindowCaption() const {
    // Before SetOwner there is no window to read, so the application title is returned instead.
    return Owner ? WindowText(Owner) : ApplicationTitle();
}

std::u16string Win32Dialogs::ApplicationTitle() const {
    return std::u16string(kApplicationTitle);
}

} // namespace tarvel
