/*
 * Creates a status bar child of the parent, splits it into the layout's panels scaled from 96 dpi
 * to the given density, fills in their texts and subclasses it. The subclass shows a hand cursor
 * and lets the bar handle each mouse button press first. It then reports the button and the x
 * position, converted back to 96 dpi, to OnMouseDown. On WM_NCDESTROY it restores the original
 * procedure and clears Handle, so the destructor unhooks only a bar whose window still exists.
 */
#include "app_win32/Win32StatusBar.h"

#include "app_win32/WideText.h"

#include <commctrl.h>

#include <vector>

namespace tarvel {

namespace {

constexpr wchar_t kSelf[] = L"tarvel.StatusBar";

} // namespace

Win32StatusBar::Win32StatusBar(HWND parent, HFONT font, int dpi) : Dpi(dpi) {
    Handle = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, 0, 0, 0, 0,
                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without a window nothing else is set up; BuildStatusBar checks Handle and throws.
    if (!Handle)
        return;
    SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const std::span<const StatusPanel> panels = StatusPanels();
    // Each panel's right edge; the last reaches the window's right edge.
    std::vector<int> edges;
    int right = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        // Edges add up: panels 100 and 50 wide at 120 dpi end at 125 and then, being last, at -1.
        right += MulDiv(panels[i].Width, dpi, 96);
        edges.push_back(i + 1 == panels.size() ? -1 : right);
    }
    SendMessageW(Handle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < panels.size(); ++i) {
        // A text after two tabs is right-aligned in its panel.
        std::u16string text(panels[i].Alignment == PanelAlignment::Right ? u"\t\t" : u"");
        text += panels[i].Text;
        SendMessageW(Handle, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(text)));
    }
    SendMessageW(Handle, SB_SETMINHEIGHT, MulDiv(kStatusBarHeight, dpi, 96), 0);
    // WM_SIZE makes the bar take its parent's width and the minimum height just set.
    SendMessageW(Handle, WM_SIZE, 0, 0);
    SetPropW(Handle, kSelf, this);
    Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

Win32StatusBar::~Win32StatusBar() {
    if (Handle && IsWindow(Handle)) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
        RemovePropW(Handle, kSelf);
    }
}

LRESULT CALLBACK Win32StatusBar::Subclassed(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* self = static_cast<Win32StatusBar*>(GetPropW(window, kSelf));
    const WNDPROC original = self->Original;
    MouseButton button = MouseButton::Other;
    switch (message) {
    case WM_LBUTTONDOWN:
        button = MouseButton::Left;
        break;
    case WM_RBUTTONDOWN:
        button = MouseButton::Right;
        break;
    case WM_MBUTTONDOWN:
        button = MouseButton::Middle;
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, kSelf);
        self->Handle = nullptr;
        return CallWindowProcW(original, window, message, wParam, lParam);
    default:
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    // The bar handles the press first; the handler then gets x at 96 dpi, so 150 at 144 dpi
    // becomes 100.
    const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
    // The x position is a signed 16-bit value in lParam's low word, negative left of the bar.
    const int x = static_cast<short>(LOWORD(lParam));
    if (self->OnMouseDown)
        self->OnMouseDown(button, MulDiv(x, 96, self->Dpi));
    return result;
}

int Win32StatusBar::PanelCount() const {
    // With no array, SB_GETPARTS returns only the number of parts.
    return static_cast<int>(SendMessageW(Handle, SB_GETPARTS, 0, 0));
}

std::u16string Win32StatusBar::PanelText(int index) const {
    const LRESULT length = SendMessageW(Handle, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0);
    // The low word of SB_GETTEXTLENGTHW is the length without the NUL; one more unit leaves room
    // for it.
    std::u16string text(LOWORD(length) + 1u, u'\0');
    SendMessageW(Handle, SB_GETTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    // The tabs only place the text.
    const size_t start = text.find_first_not_of(u'\t');
    return start == std::u16string::npos ? std::u16string() : text.substr(start);
}

void Win32StatusBar::Resize() {
    SendMessageW(Handle, WM_SIZE, 0, 0);
}

} // namespace tarvel
