// The Qt widget behind each of the form's controls, for the tests that
// drive the real window with QTest.
#pragma once

#include "app/QtButton.h"
#include "app/QtCheckBox.h"
#include "app/QtDropDownList.h"
#include "app/QtLabel.h"
#include "app/QtMenuItem.h"
#include "app/QtMultiLineBox.h"
#include "app/QtPopupMenu.h"
#include "app/QtTextBox.h"
#include "app/TStatusBar.h"

namespace tarvel::test {

// Each overload casts a form control down to the Qt widget behind it with static_cast, which
// checks nothing at run time: the control must really be that widget.
inline QtTextBox* Q(TextBox* control) {
    return static_cast<QtTextBox*>(control);
}
inline QtMultiLineBox* Q(MultiLineBox* control) {
    return static_cast<QtMultiLineBox*>(control);
}
inline QtCheckBox* Q(CheckBox* control) {
    return static_cast<QtCheckBox*>(control);
}
inline QtDropDownList* Q(DropDownList* control) {
    return static_cast<QtDropDownList*>(control);
}
inline QtLabel* Q(Label* control) {
    return static_cast<QtLabel*>(control);
}
inline QtButton* Q(Button* control) {
    return static_cast<QtButton*>(control);
}
// The status bar maps to TStatusBar rather than to a Qt-prefixed type.
inline TStatusBar* Q(StatusBar* control) {
    return static_cast<TStatusBar*>(control);
}
inline QtMenuItem* Q(MenuItem* control) {
    return static_cast<QtMenuItem*>(control);
}
inline QtPopupMenu* Q(PopupMenu* control) {
    return static_cast<QtPopupMenu*>(control);
}

} // namespace tarvel::test
