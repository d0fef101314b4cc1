// What every control of the window does: it can be enabled or not, shown or
// hidden, and take the input focus. Each front end implements the kinds of
// control below over its toolkit's own (a Qt widget, a Win32 window).
#pragma once

namespace tarvel {

class Control {
  public:
    virtual ~Control() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFocus() = 0;
};

} // namespace tarvel
