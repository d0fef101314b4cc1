// The context menu: a QMenu.
#pragma once

#include "form/PopupMenu.h"

#include <QMenu>

namespace tarvel {

class QtPopupMenu : public QMenu, public PopupMenu {
  public:
    using QMenu::QMenu;

    void Popup(int x, int y) override { popup(QPoint(x, y)); }
};

} // namespace tarvel
