/*
 * Builds the doubles for one TForm1 from its layout rows, popup menu rows and status panels,
 * putting a raw pointer to each into the form's member slot. Ownership stays in Controls, keyed by
 * the row's name, where FormFixture finds a double through Find. Each row's event is wired so that
 * raising it runs the form's handler. The form holds only raw pointers, so this object must
 * outlive every use of the form's controls.
 */
#include "FormFixture.h"

namespace tarvel::test {

namespace {

// Returns the double as shared_ptr<void>. The control block made by make_shared still destroys it
// as a Double.
template <typename Double, typename Slot>
std::shared_ptr<void> place(TForm1& form, Slot slot, const LayoutRow& row) {
    auto control = std::make_shared<Double>();
    form.*slot = control.get();
    if (row.Event)
        control->OnEvent = [&form, handler = row.Event] { form.Run(handler); };
    return control;
}

} // namespace

FormDoubles::FormDoubles(TForm1& form) {
    form.Window = &Window;
    for (const LayoutRow& row : FormLayout()) {
        // Slot types with no branch below, std::monostate among them, give nullptr and are not
        // recorded.
        std::shared_ptr<void> control = std::visit(
            [&](auto slot) -> std::shared_ptr<void> {
                using Slot = decltype(slot);
                if constexpr (std::is_same_v<Slot, TextBox * TForm1::*>) {
                    auto box = place<TextBoxDouble>(form, slot, row);
                    // The disabled flag is applied only to text boxes here.
                    static_cast<TextBoxDouble*>(box.get())->IsEnabled = !(row.Flags & FlagDisabled);
                    return box;
                } else if constexpr (std::is_same_v<Slot, MultiLineBox * TForm1::*>) {
                    return place<MultiLineBoxDouble>(form, slot, row);
                } else if constexpr (std::is_same_v<Slot, CheckBox * TForm1::*>) {
                    return place<CheckBoxDouble>(form, slot, row);
                } else if constexpr (std::is_same_v<Slot, DropDownList * TForm1::*>) {
                    auto list = place<DropDownListDouble>(form, slot, row);
                    auto* double_ = static_cast<DropDownListDouble*>(list.get());
                    double_->TypingAllowed = row.Flags & FlagTypingAllowed;
                    for (std::u16string_view item : row.Items)
                        double_->AddItem(item);
                    // Typed starts as the row's text, so a typing list's Text() shows it before
                    // any pick.
                    double_->Typed = row.Text;
                    return list;
                } else if constexpr (std::is_same_v<Slot, Label * TForm1::*>) {
                    auto label = place<LabelDouble>(form, slot, row);
                    auto* double_ = static_cast<LabelDouble*>(label.get());
                    double_->Value = row.Text;
                    double_->IsVisible = !(row.Flags & FlagHidden);
                    return label;
                } else if constexpr (std::is_same_v<Slot, Button * TForm1::*>) {
                    auto button = place<ButtonDouble>(form, slot, row);
                    static_cast<ButtonDouble*>(button.get())->Value = row.Text;
                    return button;
                } else {
                    return nullptr;
                }
            },
            row.Slot);
        // Only rows that produced a double can be found by name.
        if (control)
            Controls.push_back({row.Name, std::move(control)});
    }
    for (const MenuRow& row : PopupMenuItems()) {
        auto item = std::make_shared<MenuItemDouble>();
        item->Value = row.Caption;
        // Every menu item gets an event, unlike layout rows, which only get one when the row names
        // a handler.
        item->OnEvent = [&form, handler = row.Event] { form.Run(handler); };
        form.*row.Slot = item.get();
        Controls.push_back({row.Name, std::move(item)});
    }
    for (const StatusPanel& panel : StatusPanels())
        StatusBar.Panels.emplace_back(panel.Text);
    form.StatusBar1 = &StatusBar;
    // The status bar and menu are members, not entries in Controls, so Find never returns them;
    // tests use Doubles->StatusBar or Doubles->Menu.
    form.PopupMenu1 = &Menu;
}

// Linear search in insertion order, so with a duplicate name the first double wins. An unknown
// name adds a non-fatal test failure and returns nullptr.
void* FormDoubles::Find(std::string_view name) const {
    for (const Named& named : Controls)
        if (named.Name == name)
            return named.Control.get();
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

} // namespace tarvel::test
