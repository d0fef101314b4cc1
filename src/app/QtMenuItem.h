// An item of the popup menu: a QAction, whose triggered signal is its
// event.
#pragma once

#include "form/MenuItem.h"

#include <QAction>

namespace tarvel {

class QtMenuItem : public QAction, public MenuItem {
  public:
    QtMenuItem(const QString& caption, QObject* parent) : QAction(caption, parent) {}

    std::u16string Caption() const override { return text().toStdU16String(); }
    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
};

} // namespace tarvel
