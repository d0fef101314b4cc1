// The window's controls as data, read by every window that shows TForm1:
// each control's kind, where the form keeps it, its container, caption,
// initial state, hint, geometry at 96 dpi, anchors, tab position and the
// handler its event runs. A window walks the table to create its controls
// and again on every resize to place them. The values of the settings are
// not here: a fresh window shows the settings record's initial values, and
// the lists of the settings take their items from the settings' rows.
#pragma once

#include "core/ProductSettings.h"
#include "form/Anchors.h"
#include "form/Geometry.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvel {

class TForm1;
class Button;
class CheckBox;
class DropDownList;
class Label;
class MenuItem;
class MultiLineBox;
class TextBox;

// A handler of the form, run by a control's event.
using FormHandler = void (TForm1::*)();

enum class ControlKind {
    GroupBox,
    Label,
    LinkLabel, // blue, hand cursor, runs its handler when clicked
    TextBox,
    MultiLineBox,
    CheckBox,
    DropDownList,
    Button,
};

// Where the form keeps a control; group boxes only hold others.
using ControlSlot = std::variant<std::monostate, TextBox * TForm1::*, MultiLineBox * TForm1::*,
                                 CheckBox * TForm1::*, DropDownList * TForm1::*, Label * TForm1::*,
                                 Button * TForm1::*>;

enum ControlFlag : unsigned {
    FlagDisabled = 1,
    FlagHidden = 2,
    FlagReadOnly = 4,
    FlagGreyText = 8,
    FlagVerticalScrollBar = 16,
    FlagTypingAllowed = 32,
};

inline constexpr int kNoTab = -1;
inline constexpr int kNoSelection = -1;

struct LayoutRow {
    std::string_view Name;
    ControlKind Kind;
    ControlSlot Slot;
    // The group box holding the control; empty for the window itself.
    std::string_view Container;
    std::u16string_view Text;
    Rect Geometry;
    unsigned Anchors = kAnchorsDefault;
    int Tab = kNoTab;
    std::u16string_view Hint = {};
    unsigned Flags = 0;
    // Run by the control's event: a click, the user's pick, a change.
    FormHandler Event = nullptr;
    // Items of a list that is no setting (the settings' lists are filled
    // from their rows), and the one selected.
    std::span<const std::u16string_view> Items = {};
    int Selected = kNoSelection;
};

enum class PanelAlignment { Left, Right };

struct StatusPanel {
    int Width = 0;
    PanelAlignment Alignment = PanelAlignment::Left;
    std::u16string_view Text;
};

struct MenuRow {
    std::string_view Name;
    MenuItem* TForm1::*Slot;
    std::u16string_view Caption;
    FormHandler Event;
};

struct FormFont {
    std::u16string_view Family;
    int PixelHeight;
};

// The client area the layout was designed for, which is also the smallest:
// the outer limit is this plus the frame (700 x 723 with the Windows frame).
inline constexpr Size kDesignClientSize{688, 685};
// The font of the window and of every control: Tahoma 8 pt at 96 dpi.
inline constexpr FormFont kFormFont{u"Tahoma", 11};
// The status bar: docked along the bottom edge, full width.
inline constexpr int kStatusBarHeight = 19;

// Containers come before the controls they hold.
std::span<const LayoutRow> FormLayout();
// The row of a control by name; null for none.
const LayoutRow* LayoutRowOf(std::string_view name);
// The row of the control that shows a setting; null for none.
const LayoutRow* LayoutRowOf(SettingField field);

std::span<const StatusPanel> StatusPanels();
// The context menu of ComboApps, in its order.
std::span<const MenuRow> PopupMenuItems();

// The focusable controls of a container (empty: the window) in tab order,
// group boxes opened where they stand.
std::vector<const LayoutRow*> TabOrder(std::string_view container = {});

} // namespace tarvel
