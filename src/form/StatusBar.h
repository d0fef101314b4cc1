// The status bar along the window's bottom edge (the common controls'
// STATUSCLASSNAME), with fixed-width panels; its event is a mouse button
// pressed on it, with the pointer's horizontal position.
#pragma once

#include <string>

namespace tarvel {

class StatusBar {
  public:
    virtual ~StatusBar() = default;

    virtual int PanelCount() const = 0;
    virtual std::u16string PanelText(int index) const = 0;
};

} // namespace tarvel
