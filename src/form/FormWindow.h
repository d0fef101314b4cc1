// The window itself: its caption and its placement. Left, top, width and
// height are the outer frame's, as the registry keeps them.
#pragma once

#include "form/Geometry.h"
#include "store/RegistryState.h"

#include <string>
#include <string_view>

namespace tarvel {

class FormWindow {
  public:
    virtual ~FormWindow() = default;

    virtual std::u16string Caption() const = 0;
    virtual void SetCaption(std::u16string_view caption) = 0;

    // The outer frame of the normal (restored) placement, and whether the
    // window is maximized: what closing stores.
    virtual WindowPlacement Placement() const = 0;
    virtual void Maximize() = 0;
    // The outer frame's edges and size; the window's size limits apply. A
    // window whose frame is not known yet takes the size as its client
    // size until it is, then comes to the outer size asked for.
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;

    // The primary screen's size (SM_CXSCREEN, SM_CYSCREEN).
    virtual Size PrimaryScreen() const = 0;
};

} // namespace tarvel
