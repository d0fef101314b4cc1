// The common controls' status bar (STATUSCLASSNAMEW) along the bottom
// edge, with the form's panels; its event is a mouse button pressed on it,
// with the pointer's horizontal position at 96 dpi.
#pragma once

#include "form/FormLayout.h"
#include "form/StatusBar.h"
#include "form/Unit1.h"

#include <windows.h>

#include <functional>

namespace tarvel {

class Win32StatusBar : public StatusBar {
  public:
    // Made on `parent` with the panels of the layout, at `dpi`.
    Win32StatusBar(HWND parent, HFONT font, int dpi);
    ~Win32StatusBar() override;
    Win32StatusBar(const Win32StatusBar&) = delete;
    Win32StatusBar& operator=(const Win32StatusBar&) = delete;

    int PanelCount() const override;
    std::u16string PanelText(int index) const override;

    // Follows the parent's new size.
    void Resize();

    HWND Handle = nullptr;
    std::function<void(MouseButton button, int x)> OnMouseDown;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC Original = nullptr;
    int Dpi;
};

} // namespace tarvel
