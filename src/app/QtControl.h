// A Qt widget behind one of the form's control interfaces: what every kind
// shares (enabled, shown, focus), over the widget's own.
#pragma once

#include <QWidget>

namespace tarvel {

template <typename Widget, typename Interface> class QtControl : public Widget, public Interface {
  public:
    explicit QtControl(QWidget* parent) : Widget(parent) {}

    bool Enabled() const override { return this->isEnabled(); }
    void SetEnabled(bool enabled) override { this->setEnabled(enabled); }
    // Shown unless hidden on purpose, also before the window is.
    bool Visible() const override { return !this->isHidden(); }
    void SetVisible(bool visible) override { this->setVisible(visible); }
    void SetFocus() override { this->setFocus(); }
};

} // namespace tarvel
