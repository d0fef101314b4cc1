/*
 * Subclasses a single-line edit control in the same way: the object is kept in a window property,
 * read by Subclassed on every message, and unhooked at WM_NCDESTROY. A paste becomes an
 * EM_REPLACESEL with the clipboard's text, and every EM_REPLACESEL is cut at its first line break
 * before it reaches the control. SetText raises the event once itself and clears the modified
 * flag, while EN_CHANGE raises it only for changes the program did not make.
 */
#include "app_win32/Win32TextBox.h"

#include "app_win32/WideText.h"
#include "core/SingleLineText.h"

namespace tarvel {

namespace {

constexpr wchar_t kSelf[] = L"tarvel.TextBox";

// The clipboard's text, or nothing.
std::u16string clipboardText(HWND owner) {
    std::u16string text;
    // When the clipboard cannot be opened, the text is empty and the paste inserts nothing.
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            // CF_UNICODETEXT data ends in a NUL, so the copy stops there.
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

Win32TextBox::Win32TextBox(HWND handle) : Win32Control(handle) {
    // A value of any length stays whole; the default limit would cut a
    // loaded value short without a word.
    SendMessageW(Handle, EM_SETLIMITTEXT, 0, 0);
    SetPropW(Handle, kSelf, this);
    Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

LRESULT CALLBACK Win32TextBox::Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Win32TextBox*>(GetPropW(window, kSelf));
    switch (message) {
    case WM_PASTE: {
        // A read-only box takes no paste.
        if (GetWindowLongW(window, GWL_STYLE) & ES_READONLY)
            return 0;
        const std::u16string pasted(UpToLineBreak(clipboardText(window)));
        // Sent through EM_REPLACESEL, so the case below sees it as well; TRUE lets the paste be
        // undone like typing.
        SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(pasted)));
        return 0;
    }
    case EM_REPLACESEL: {
        if (!lParam)
            break;
        const std::u16string kept(UpToLineBreak(reinterpret_cast<const char16_t*>(lParam)));
        return CallWindowProcW(self->Original, window, message, wParam,
                               reinterpret_cast<LPARAM>(Wide(kept)));
    }
    case WM_CHAR:
        // Ctrl+Enter types a line feed, which a single line has no room for.
        if (wParam == L'\r' || wParam == L'\n')
            return 0;
        break;
    case WM_NCDESTROY: {
        const WNDPROC original = self->Original;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, kSelf);
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    default:
        break;
    }
    return CallWindowProcW(self->Original, window, message, wParam, lParam);
}

std::u16string Win32TextBox::Text() const {
    return WindowText(Handle);
}

void Win32TextBox::SetText(std::u16string_view text) {
    // An unchanged text raises nothing and leaves the modified flag as it is.
    if (Text() == text)
        return;
    const std::u16string shown(text);
    Setting = true;
    SetWindowTextW(Handle, Wide(shown));
    Setting = false;
    // Cleared after the text is set, so Modified reports only later typing.
    SendMessageW(Handle, EM_SETMODIFY, FALSE, 0);
    Raise();
}

bool Win32TextBox::Modified() const {
    return SendMessageW(Handle, EM_GETMODIFY, 0, 0) != 0;
}

void Win32TextBox::SetModified(bool modified) {
    SendMessageW(Handle, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

void Win32TextBox::Notify(WORD code) {
    if (code == EN_CHANGE && !Setting)
        Raise();
}

} // namespace tarvel
