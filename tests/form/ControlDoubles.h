// Plain stand-ins for the window's controls, with the events of the real
// ones: a check box reports every change of state, a list the user's pick
// only, a box every change of text; text the program puts into an edit box
// clears its modified flag, typing sets it. What the user does is a method
// of its own (Type, Click, Pick).
#pragma once

#include "form/Button.h"
#include "form/CheckBox.h"
#include "form/DropDownList.h"
#include "form/FormWindow.h"
#include "form/Label.h"
#include "form/MenuItem.h"
#include "form/MultiLineBox.h"
#include "form/PopupMenu.h"
#include "form/StatusBar.h"
#include "form/TextBox.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::test {

// What every double shares; OnEvent is the control's one event.
template <typename Interface> class ControlDouble : public Interface {
  public:
    bool Enabled() const override { return IsEnabled; }
    void SetEnabled(bool enabled) override { IsEnabled = enabled; }
    bool Visible() const override { return IsVisible; }
    void SetVisible(bool visible) override { IsVisible = visible; }
    void SetFocus() override { ++Focused; }

    std::function<void()> OnEvent;
    bool IsEnabled = true;
    bool IsVisible = true;
    int Focused = 0;

  protected:
    void Raise() {
        if (OnEvent)
            OnEvent();
    }
};

class TextBoxDouble : public ControlDouble<TextBox> {
  public:
    std::u16string Text() const override { return Value; }
    void SetText(std::u16string_view text) override {
        if (Value == text)
            return;
        Value = text;
        IsModified = false;
        Raise();
    }
    bool Modified() const override { return IsModified; }
    void SetModified(bool modified) override { IsModified = modified; }

    // The user types at the end of the text.
    void Type(std::u16string_view text) {
        Value += text;
        IsModified = true;
        Raise();
    }

    std::u16string Value;
    bool IsModified = false;
};

class CheckBoxDouble : public ControlDouble<CheckBox> {
  public:
    bool Checked() const override { return State; }
    void SetChecked(bool checked) override {
        if (State == checked)
            return;
        State = checked;
        Raise();
    }
    void Click() { SetChecked(!State); }

    bool State = false;
};

class DropDownListDouble : public ControlDouble<DropDownList> {
  public:
    int Count() const override { return static_cast<int>(Items.size()); }
    std::u16string Item(int index) const override { return Items.at(static_cast<size_t>(index)); }
    void AddItem(std::u16string_view text) override { Items.emplace_back(text); }
    void RemoveItem(int index) override {
        Items.erase(Items.begin() + index);
        if (Index == index)
            Index = -1;
        else if (Index > index)
            --Index;
    }
    void Clear() override {
        Items.clear();
        Index = -1;
    }
    int ItemIndex() const override { return Index; }
    void SetItemIndex(int index) override { Index = index >= 0 && index < Count() ? index : -1; }
    std::u16string Text() const override {
        if (TypingAllowed)
            return Typed;
        return Index < 0 ? std::u16string() : Items[static_cast<size_t>(Index)];
    }
    // The user picks an item.
    void Pick(int index) {
        SetItemIndex(index);
        Typed = Text();
        Raise();
    }

    std::vector<std::u16string> Items;
    int Index = -1;
    bool TypingAllowed = false;
    std::u16string Typed;
};

class MultiLineBoxDouble : public ControlDouble<MultiLineBox> {
  public:
    std::u16string Text() const override { return Value; }
    void SetText(std::u16string_view text) override;
    // A line per paragraph, each broken every `Width` units when set.
    DisplayedText DisplayedLines() override;
    void Type(std::u16string_view text) {
        Value += text;
        Raise();
    }

    std::u16string Value;
    size_t Width = 0;
};

class LabelDouble : public ControlDouble<Label> {
  public:
    std::u16string Caption() const override { return Value; }
    void SetCaption(std::u16string_view caption) override { Value = caption; }
    void Click() { Raise(); }

    std::u16string Value;
};

class ButtonDouble : public ControlDouble<Button> {
  public:
    std::u16string Caption() const override { return Value; }
    void Click() {
        if (IsEnabled)
            Raise();
    }

    std::u16string Value;
};

class StatusBarDouble : public StatusBar {
  public:
    int PanelCount() const override { return static_cast<int>(Panels.size()); }
    std::u16string PanelText(int index) const override {
        return Panels.at(static_cast<size_t>(index));
    }

    std::vector<std::u16string> Panels;
};

class MenuItemDouble : public MenuItem {
  public:
    std::u16string Caption() const override { return Value; }
    bool Enabled() const override { return IsEnabled; }
    void SetEnabled(bool enabled) override { IsEnabled = enabled; }
    void Click() {
        if (OnEvent)
            OnEvent();
    }

    std::u16string Value;
    bool IsEnabled = true;
    std::function<void()> OnEvent;
};

class PopupMenuDouble : public PopupMenu {
  public:
    void Popup(int, int) override { ++Shown; }
    int Shown = 0;
};

// A window whose frame, like an X11 window manager's, is known only once it
// has been shown; until then its outer size is its client size.
class WindowDouble : public FormWindow {
  public:
    std::u16string Caption() const override { return Title; }
    void SetCaption(std::u16string_view caption) override { Title = caption; }
    WindowPlacement Placement() const override;
    void Maximize() override { Maximized = true; }
    void SetLeft(int left) override { Left = left; }
    void SetTop(int top) override { Top = top; }
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    Size PrimaryScreen() const override { return Screen; }

    // The window manager has framed the window: an outer size asked for
    // before now comes to be, frame included.
    void Frame(Size extra);

    std::u16string Title;
    bool Maximized = false;
    int Left = 0;
    int Top = 0;
    Size Client{688, 685};
    Size FrameExtra;
    bool FrameShown = false;
    Size Screen{1920, 1080};
    // Outer sizes asked for before the frame was known.
    std::optional<int> AskedWidth, AskedHeight;
};

} // namespace tarvel::test
