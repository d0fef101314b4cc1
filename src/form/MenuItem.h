// An item of a popup menu (a Win32 menu item); its event is the click.
#pragma once

#include <string>

namespace tarvel {

class MenuItem {
  public:
    virtual ~MenuItem() = default;

    virtual std::u16string Caption() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace tarvel
