// A context menu (a Win32 popup menu, TrackPopupMenu), opened over the
// control it belongs to; its items are MenuItems of their own.
#pragma once

namespace tarvel {

class PopupMenu {
  public:
    virtual ~PopupMenu() = default;

    // Opens the menu at a point of the screen.
    virtual void Popup(int x, int y) = 0;
};

} // namespace tarvel
