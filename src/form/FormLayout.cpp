/*
 * Holds the window's layout as constant tables: kRows has one row per control, kPanels has the
 * status bar's panels and kMenu has the context menu of ComboApps. The functions hand these out as
 * spans or pointers into the same static arrays, so what they return stays valid for the whole
 * run. LayoutRowOf finds a row by its name, or by the control that a setting's description names.
 * TabOrder turns the rows' tab positions into one focus chain. kRows lists each group box among
 * the window's rows before any control it holds, and each row's Container is either the window's
 * or one of those group boxes.
 */
#include "form/FormLayout.h"

#include "core/SettingDescriptions.h"
#include "form/Unit1.h"
#include "form/WindowTexts.h"

#include <algorithm>

namespace tarvel {

namespace {

// Each name ties a control to the window edges it lists. kLeftTopRight is used by Memo2 and by the
// Update Info File edit boxes. kAllSides is used by GroupBox2 and Memo1. kLeftBottom is used by
// the window's controls below the group boxes. kTopRight is used by Button7.
constexpr unsigned kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr unsigned kAllSides = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
constexpr unsigned kLeftBottom = AnchorLeft | AnchorBottom;
constexpr unsigned kTopRight = AnchorTop | AnchorRight;

// The items of ComboBox4, the only row with items of its own; that row also selects none, allows
// typing and has "Switches" as its text.
constexpr std::u16string_view kSwitchItems[] = {
    u"", u"/A", u"/S", u"/X", u"/F", u"/O", u"/Init", u"/Remove",
};

using F = TForm1;
using K = ControlKind;
// The slot of rows the form keeps no pointer for; only the three group boxes use it.
constexpr std::monostate kGroup;
// A default-constructed view, equal to TabOrder's default argument, so rows placed with it are
// found as the window's own.
constexpr std::string_view kWindow;

// clang-format off
const LayoutRow kRows[] = {
    // Directly on the window.
    {"Memo2", K::MultiLineBox, &F::Memo2, kWindow, u"", {12, 8, 664, 57}, kLeftTopRight, 11,
     u"Translate", FlagReadOnly | FlagGreyText},
    {"Label16", K::Label, &F::Label16, kWindow, u"Select Product:", {22, 83, 73, 13}},
    {"ComboApps", K::DropDownList, &F::ComboApps, kWindow, u"", {129, 80, 196, 21},
     kAnchorsDefault, 0, u"", 0, &F::ComboAppsChange},
    {"Button6", K::Button, &F::Button6, kWindow, u"Save", {340, 79, 53, 23}, kAnchorsDefault, 13,
     u"Save product details", 0, &F::Button6Click},
    {"GroupBox1", K::GroupBox, kGroup, kWindow, u"Product Details", {12, 107, 314, 231},
     kAnchorsDefault, 1},
    {"GroupBox2", K::GroupBox, kGroup, kWindow, u"Update Info File", {340, 107, 336, 374},
     kAllSides, 2},
    {"GroupBox3", K::GroupBox, kGroup, kWindow, u"Advanced Options", {12, 350, 313, 302},
     kAnchorsDefault, 9},
    {"CheckBox10", K::CheckBox, &F::CheckBox10, kWindow,
     u"Add support for old versions (till 4.4)", {340, 489, 205, 17}, kLeftBottom, 3},
    {"Label15", K::LinkLabel, &F::Label15, kWindow, u"More info...", {551, 490, 57, 13},
     kLeftBottom, kNoTab, u"", 0, &F::Label15Click},
    {"Label17", K::Label, &F::Label17, kWindow, u"Language:", {340, 516, 51, 13}, kLeftBottom},
    {"ComboBox5", K::DropDownList, &F::ComboBox5, kWindow, u"", {340, 535, 140, 21},
     kLeftBottom, 12, u"", 0, &F::ComboBox5Change},
    {"Button1", K::Button, &F::Button1, kWindow, u"Create \"Updater.ini\"",
     {340, 566, 140, 25}, kLeftBottom, 4, u"", 0, &F::Button1Click},
    {"Button4", K::Button, &F::Button4, kWindow, u"Create \"Update.txt\"", {504, 566, 136, 25},
     kLeftBottom, 5, u"", 0, &F::Button4Click},
    {"Button2", K::Button, &F::Button2, kWindow, u"Test Updater", {340, 605, 101, 25},
     kLeftBottom, 6, u"", 0, &F::Button2Click},
    {"ComboBox4", K::DropDownList, &F::ComboBox4, kWindow, u"Switches", {455, 607, 90, 21},
     kLeftBottom, 7, u"", FlagTypingAllowed, nullptr, kSwitchItems, kNoSelection},
    {"Button5", K::Button, &F::Button5, kWindow, u"Help", {565, 605, 75, 25}, kLeftBottom, 8,
     u"", 0, &F::Button5Click},

    // "Product Details".
    {"Label1", K::Label, &F::Label1, "GroupBox1", u"Name:", {14, 18, 31, 13}},
    {"Edit1", K::TextBox, &F::Edit1, "GroupBox1", u"", {14, 36, 170, 21}, kAnchorsDefault, 0},
    {"Label19", K::Label, &F::Label19, "GroupBox1", u"Edition (optional):", {208, 18, 85, 13}},
    {"Edit9", K::TextBox, &F::Edit9, "GroupBox1", u"", {208, 36, 91, 21}, kAnchorsDefault, 1},
    {"Label3", K::Label, &F::Label3, "GroupBox1", u"Main Executable File:", {14, 64, 101, 13}},
    {"Label11", K::LinkLabel, &F::Label11, "GroupBox1", u"?", {130, 64, 5, 13}, kAnchorsDefault,
     kNoTab, u"", 0, &F::Label11Click},
    {"Edit3", K::TextBox, &F::Edit3, "GroupBox1", u"", {12, 82, 253, 21}, kAnchorsDefault, 2,
     u"Select the main executable file of the product"},
    {"Button3", K::Button, &F::Button3, "GroupBox1", u"...", {276, 81, 23, 23}, kAnchorsDefault,
     3, u"Browse...", 0, &F::Button3Click},
    {"Label9", K::Label, &F::Label9, "GroupBox1", u"Get Currently Installed Version from:",
     {14, 112, 176, 13}},
    {"Label13", K::LinkLabel, &F::Label13, "GroupBox1", u"?", {195, 112, 5, 13},
     kAnchorsDefault, kNoTab, u"", 0, &F::Label13Click},
    {"ComboBox1", K::DropDownList, &F::ComboBox1, "GroupBox1", u"", {14, 130, 251, 21},
     kAnchorsDefault, 4, u"", 0, &F::ComboBox1Change},
    {"Label2", K::Label, &F::Label2, "GroupBox1", u"Version:", {14, 158, 39, 13}},
    {"Label8", K::LinkLabel, &F::Label8, "GroupBox1", u"?", {90, 158, 5, 13}, kAnchorsDefault,
     kNoTab, u"", FlagHidden, &F::Label8Click},
    {"Edit2", K::TextBox, &F::Edit2, "GroupBox1", u"", {14, 175, 251, 21}, kAnchorsDefault, 5,
     u"", FlagDisabled, &F::Edit2Change},
    {"CheckBox7", K::CheckBox, &F::CheckBox7, "GroupBox1", u"App installed for All Users",
     {14, 204, 228, 17}, kAnchorsDefault, 6, u"", 0, &F::CheckBoxClick},
    {"CheckBox8", K::CheckBox, &F::CheckBox8, "GroupBox1", u"App is 64-bit", {188, 204, 77, 17},
     kAnchorsDefault, 7, u"", 0, &F::CheckBoxClick},

    // "Update Info File".
    {"Label7", K::Label, &F::Label7, "GroupBox2", u"URL of Update Info File (update.txt)",
     {14, 18, 175, 13}},
    {"Edit6", K::TextBox, &F::Edit6, "GroupBox2", u"", {14, 36, 246, 21}, kLeftTopRight, 0},
    {"Button7", K::Button, &F::Button7, "GroupBox2", u"Open", {269, 35, 53, 23}, kTopRight, 1,
     u"", 0, &F::Button7Click},
    {"Label4", K::Label, &F::Label4, "GroupBox2", u"New Version number:", {14, 64, 102, 13}},
    {"Edit4", K::TextBox, &F::Edit4, "GroupBox2", u"", {14, 82, 248, 21}, kLeftTopRight, 2},
    {"Label5", K::Label, &F::Label5, "GroupBox2", u"New Version Download Link:",
     {14, 112, 134, 13}},
    {"Edit5", K::TextBox, &F::Edit5, "GroupBox2", u"", {14, 130, 248, 21}, kLeftTopRight, 3},
    {"Label6", K::Label, &F::Label6, "GroupBox2", u"What's New? (optional)", {14, 158, 111, 13}},
    {"Label18", K::LinkLabel, &F::Label18, "GroupBox2", u"?", {136, 158, 5, 13},
     kAnchorsDefault, kNoTab, u"", 0, &F::Label18Click},
    {"Memo1", K::MultiLineBox, &F::Memo1, "GroupBox2", u"", {14, 175, 308, 188}, kAllSides, 4,
     u"", FlagVerticalScrollBar, &F::Memo1Change},

    // "Advanced Options".
    {"CheckBox1", K::CheckBox, &F::CheckBox1, "GroupBox3", u"Product Name in Updater Title",
     {12, 18, 172, 17}, kAnchorsDefault, 0, u"", 0, &F::CheckBoxClick},
    {"CheckBox4", K::CheckBox, &F::CheckBox4, "GroupBox3",
     u"Allow User to Change Update Options", {12, 41, 270, 17}, kAnchorsDefault, 1, u"", 0,
     &F::CheckBoxClick},
    {"CheckBox2", K::CheckBox, &F::CheckBox2, "GroupBox3", u"Use Downloader", {12, 64, 97, 17},
     kAnchorsDefault, 2, u"Automatically download a new version", 0, &F::CheckBoxClick},
    {"CheckBox6", K::CheckBox, &F::CheckBox6, "GroupBox3", u"Update Main Executable only",
     {137, 64, 166, 17}, kAnchorsDefault, 3, u"", 0, &F::CheckBoxClick},
    {"CheckBox5", K::CheckBox, &F::CheckBox5, "GroupBox3", u"Automatically Check for Updates:",
     {12, 89, 189, 17}, kAnchorsDefault, 4, u"", 0, &F::CheckBoxClick},
    {"ComboBox2", K::DropDownList, &F::ComboBox2, "GroupBox3", u"", {32, 111, 152, 21},
     kAnchorsDefault, 5},
    {"CheckBox9", K::CheckBox, &F::CheckBox9, "GroupBox3", u"Install Updates Silently",
     {32, 136, 152, 17}, kAnchorsDefault, 6},
    {"CheckBox3", K::CheckBox, &F::CheckBox3, "GroupBox3", u"Use Smart Notification:",
     {12, 160, 126, 17}, kAnchorsDefault, 7, u"", 0, &F::CheckBoxClick},
    {"Label12", K::LinkLabel, &F::Label12, "GroupBox3", u"?", {144, 163, 5, 13},
     kAnchorsDefault, kNoTab, u"", 0, &F::Label12Click},
    {"ComboBox3", K::DropDownList, &F::ComboBox3, "GroupBox3", u"", {12, 181, 281, 21},
     kAnchorsDefault, 8},
    {"Label10", K::Label, &F::Label10, "GroupBox3", u"Updater Parameters:", {12, 209, 101, 13}},
    {"Edit7", K::TextBox, &F::Edit7, "GroupBox3", u"", {12, 226, 281, 21}, kAnchorsDefault, 9},
    {"Label14", K::Label, &F::Label14, "GroupBox3", u"Pass Parameters to New Version URL:",
     {12, 255, 181, 13}},
    {"Edit8", K::TextBox, &F::Edit8, "GroupBox3", u"", {12, 273, 281, 21}, kAnchorsDefault, 10},
};

// The two widths add up to 648 pixels, within the 688-pixel client width the layout was designed
// for.
const StatusPanel kPanels[] = {
    {520, PanelAlignment::Left, kMakerNotice},
    {128, PanelAlignment::Right, kCheckForUpdatesPanel},
};

// Each row pairs a menu item's slot on the form with the handler its click runs; the order of the
// rows is the menu's order.
const MenuRow kMenu[] = {
    {"New1", &F::New1, u"New...", &F::New1Click},
    {"Delete1", &F::Delete1, u"Remove...", &F::Delete1Click},
    {"OpenProjectFolder1", &F::OpenProjectFolder1, u"Open Project Folder",
     &F::OpenProjectFolder1Click},
};
// clang-format on

} // namespace

// Returns a span over the static table, so every call gives the same rows in the same order.
std::span<const LayoutRow> FormLayout() {
    return kRows;
}

// A linear search. The names in kRows are distinct, so the first match is the only one. StatusBar1
// and the menu items have no row, so their names give null.
const LayoutRow* LayoutRowOf(std::string_view name) {
    for (const LayoutRow& row : kRows)
        if (row.Name == name)
            return &row;
    return nullptr;
}

// Looks up the control name given by the setting's description; the result is null when that name
// has no row.
const LayoutRow* LayoutRowOf(SettingField field) {
    return LayoutRowOf(DescriptionOf(field).Control);
}

std::span<const StatusPanel> StatusPanels() {
    return kPanels;
}

std::span<const MenuRow> PopupMenuItems() {
    return kMenu;
}

// Example: on the window, ComboApps has tab 0 and GroupBox1 has tab 1. So TabOrder() begins with
// ComboApps, Edit1, Edit9, Edit3, Button3, ComboBox1, Edit2, CheckBox7 and CheckBox8, then goes on
// to GroupBox2's Edit6. Labels and link labels carry kNoTab and never enter the chain.
std::vector<const LayoutRow*> TabOrder(std::string_view container) {
    std::vector<const LayoutRow*> members;
    for (const LayoutRow& row : kRows)
        if (row.Container == container && row.Tab != kNoTab)
            members.push_back(&row);
    // The stable sort keeps table order among equal tab positions; within each container of this
    // table no position repeats.
    std::stable_sort(members.begin(), members.end(),
                     [](const LayoutRow* a, const LayoutRow* b) { return a->Tab < b->Tab; });
    std::vector<const LayoutRow*> chain;
    for (const LayoutRow* row : members) {
        // A group box is replaced by its own chain, built by calling TabOrder with its name, so
        // the box itself never appears. A box with kNoTab is left out together with everything it
        // holds.
        if (row->Kind == ControlKind::GroupBox) {
            const std::vector<const LayoutRow*> inner = TabOrder(row->Name);
            chain.insert(chain.end(), inner.begin(), inner.end());
            continue;
        }
        chain.push_back(row);
    }
    return chain;
}

} // namespace tarvel
