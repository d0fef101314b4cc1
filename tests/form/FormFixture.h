// TForm1 over plain control doubles, made from the form's layout as a front
// end makes them, each event bound to its handler; a user of its own, a
// tool folder, scripted dialogs and a shell that only records.
#pragma once

#include "ControlDoubles.h"
#include "form/Unit1.h"
#include "platform/CommandLine.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvel::test {

// The doubles of one window, owned here, in the form's slots.
class FormDoubles {
  public:
    explicit FormDoubles(TForm1& form);

    // The double of a layout row or menu item, by name.
    template <typename Double> Double& Get(std::string_view name) const {
        return *static_cast<Double*>(Find(name));
    }

    WindowDouble Window;
    StatusBarDouble StatusBar;
    PopupMenuDouble Menu;

  private:
    void* Find(std::string_view name) const;

    struct Named {
        std::string_view Name;
        std::shared_ptr<void> Control;
    };
    std::vector<Named> Controls;
};

class FormFixture : public testing::Test {
  protected:
    FormFixture() {
        std::filesystem::create_directories(NativePath(Config.file("Tarvel Updater")));
    }
    ~FormFixture() override { SetCommandLineArguments(std::vector<std::u16string>{}); }

    // Makes the window and runs its creation, as a front end does.
    void Create(std::vector<std::u16string> arguments = {}) {
        SetCommandLineArguments(std::move(arguments));
        Form = std::make_unique<TForm1>(Dialogs, Shell, Tool.path16() + kSep16);
        Doubles = std::make_unique<FormDoubles>(*Form);
        Form->Create();
    }

  public:
    // The double of a control by its name.
    TextBoxDouble& Edit(std::string_view name) const { return Doubles->Get<TextBoxDouble>(name); }
    CheckBoxDouble& Check(std::string_view name) const {
        return Doubles->Get<CheckBoxDouble>(name);
    }
    DropDownListDouble& List(std::string_view name) const {
        return Doubles->Get<DropDownListDouble>(name);
    }
    MultiLineBoxDouble& Memo(std::string_view name) const {
        return Doubles->Get<MultiLineBoxDouble>(name);
    }
    ButtonDouble& Push(std::string_view name) const { return Doubles->Get<ButtonDouble>(name); }
    LabelDouble& Text(std::string_view name) const { return Doubles->Get<LabelDouble>(name); }
    MenuItemDouble& Item(std::string_view name) const { return Doubles->Get<MenuItemDouble>(name); }

  protected:
    std::string ProjectFolder() const { return Config.file("Tarvel Updater/App"); }
    // A file of the project folder.
    std::string ProjectFile(std::string_view name) const {
        return ProjectFolder() + kSep + std::string(name);
    }

    TempDir Config;
    TempDir Tool;
    // The registry first: on Windows the roaming folder is a setting in it.
    ScopedRegistry Registry{Config.path()};
    ScopedRoamingFolder Roaming{Config.path()};
    ScriptedDialogs Dialogs;
    RecordingShell Shell;
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<FormDoubles> Doubles;
};

} // namespace tarvel::test
