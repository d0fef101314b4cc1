#include "app_win32/TextWidth.h"

#include "app_win32/WideText.h"

namespace tarvel {

int TextWidth(HWND control) {
    const std::u16string text = WindowText(control);
    HDC dc = GetDC(control);
    if (!dc)
        return 0;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    // As the control draws it, overhangs included.
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.right - extent.left;
}

} // namespace tarvel
