// A STATIC label, also one that acts as a link (SS_NOTIFY: blue text, hand
// cursor, its click is its event; the window draws and points them). Like
// a VCL label it is as wide as its caption needs, never narrower than
// designed: the window asks for the width its caption takes.
#pragma once

#include "app_win32/Win32Control.h"
#include "form/Label.h"

#include <functional>

namespace tarvel {

class Win32Label : public Win32Control<Label> {
  public:
    Win32Label(HWND handle, bool link);

    std::u16string Caption() const override;
    void SetCaption(std::u16string_view caption) override;

    bool Link() const { return IsLink; }

    void Notify(WORD code) override {
        if (IsLink && code == STN_CLICKED)
            Raise();
    }

    // Told when the caption changed, so that the window fits the label.
    std::function<void()> CaptionChanged;

  private:
    bool IsLink;
};

} // namespace tarvel
