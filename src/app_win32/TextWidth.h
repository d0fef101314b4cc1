// How wide a control's text is drawn in the control's own font.
#pragma once

#include <windows.h>

namespace tarvel {

// The width in pixels of the control's whole text on one line, as measured.
int TextWidth(HWND control);

// How far from its left edge the control paints anything, given room to
// spare: its caption as drawn, which can reach a few pixels past the
// measure (Wine's Tahoma at 14 pixels). 0 when it cannot be painted aside.
int DrawnWidth(HWND control);

} // namespace tarvel
