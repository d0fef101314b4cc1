/*
 * Subclasses a multi-line edit control. The constructor lifts the text limit, stores this object
 * as a window property and swaps in Subclassed, which finds the object through that property and
 * puts the original procedure back on WM_NCDESTROY. SetText gives the text CR LF breaks, keeps a
 * copy that holds any NUL, shows U+FFFD in its place, and raises the event itself while the
 * control's own EN_CHANGE is ignored. Text returns the kept copy for as long as the control still
 * shows exactly what was set.
 */
#include "app_win32/Win32MultiLineBox.h"

#include "app_win32/WideText.h"
#include "platform/EditBox.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace tarvel {

namespace {

constexpr wchar_t kSelf[] = L"tarvel.MultiLineBox";

// True when the MSG that WM_GETDLGCODE passes in lParam, if any, is a key-down or character of the
// given key.
bool isKey(LPARAM lParam, WPARAM key) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message && (message->message == WM_KEYDOWN || message->message == WM_CHAR) &&
           message->wParam == key;
}

} // namespace

Win32MultiLineBox::Win32MultiLineBox(HWND handle) : Win32Control(handle) {
    // A limit of 0 lifts the control's limit, so long text is not cut.
    SendMessageW(Handle, EM_SETLIMITTEXT, 0, 0);
    // Set before the procedure is swapped, because Subclassed reads the object from it on every
    // message.
    SetPropW(Handle, kSelf, this);
    Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

LRESULT CALLBACK Win32MultiLineBox::Subclassed(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    auto* self = static_cast<Win32MultiLineBox*>(GetPropW(window, kSelf));
    switch (message) {
    case WM_GETDLGCODE: {
        // Tab moves on, as from every other control (a tab typed into What's
        // New would end up in the files); Escape is the window's, which it
        // ignores, where the box would otherwise close the window.
        LRESULT code = CallWindowProcW(self->Original, window, message, wParam, lParam);
        if (isKey(lParam, VK_TAB) || isKey(lParam, VK_ESCAPE))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            return 0;
        break;
    case EM_REPLACESEL: {
        if (!lParam)
            break;
        // A lone CR or LF would show as a box, not as the break it is.
        const std::u16string broken = WithCrLf(reinterpret_cast<const char16_t*>(lParam));
        return CallWindowProcW(self->Original, window, message, wParam,
                               reinterpret_cast<LPARAM>(Wide(broken)));
    }
    case WM_NCDESTROY: {
        // The original procedure is read before the property is removed, then put back so the
        // final message reaches it.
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

std::u16string Win32MultiLineBox::Text() const {
    std::u16string text = WindowText(Handle);
    if (!Given.empty() && text == Shown)
        return Given;
    return text;
}

void Win32MultiLineBox::SetText(std::u16string_view text) {
    const std::u16string given = WithCrLf(text);
    if (Text() == given)
        return;
    std::u16string shown = given;
    std::replace(shown.begin(), shown.end(), u'\0', u'\uFFFD');
    Given = shown == given ? std::u16string() : given;
    Shown = Given.empty() ? std::u16string() : shown;
    Setting = true;
    SetWindowTextW(Handle, Wide(shown));
    Setting = false;
    Raise();
}

DisplayedText Win32MultiLineBox::DisplayedLines() {
    DisplayedText displayed;
    const std::u16string text = Text();
    displayed.Empty = text.empty();
    displayed.Lines = EditControlLines(Handle, text);
    return displayed;
}

void Win32MultiLineBox::Notify(WORD code) {
    if (code == EN_CHANGE && !Setting)
        Raise();
}

} // namespace tarvel
