// How wide a control's text is drawn in the control's own font.
#pragma once

#include <windows.h>

namespace tarvel {

// The width in pixels of the control's whole text on one line.
int TextWidth(HWND control);

} // namespace tarvel
