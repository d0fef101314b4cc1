// The tool's one window, without a toolkit: its controls keep their names
// and its handlers carry the logic, over the small control interfaces that
// each front end implements (Qt Widgets in src/app, Win32 controls in
// src/app_win32). A front end creates the controls from FormLayout(), puts
// each in its slot here, runs each control's event through Run() and calls
// Create(), Activate() and Close() at the window's moments.
#pragma once

#include "core/ProductSettings.h"
#include "form/Button.h"
#include "form/CheckBox.h"
#include "form/DropDownList.h"
#include "form/FormLayout.h"
#include "form/FormWindow.h"
#include "form/Label.h"
#include "form/MenuItem.h"
#include "form/MultiLineBox.h"
#include "form/PopupMenu.h"
#include "form/StatusBar.h"
#include "form/TextBox.h"
#include "integration/OwnUpdater.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Shell.h"
#include "store/ProjectFile.h"
#include "store/Projects.h"
#include "store/RegistryState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvel {

struct SettingDescription;

class TForm1 {
  public:
    // The tool's own folder is the running program's unless given.
    TForm1(Dialogs& dialogs, Shell& shell, std::optional<std::u16string> appFolder = {});
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's moments. Create() once every control is in its slot:
    // binds the settings to their controls (a setting whose control is
    // missing raises std::logic_error), shows a fresh record and runs
    // FormCreate. Activate() at every activation runs FormActivate the first
    // time only. Close() when the user closes the window: false keeps it
    // open. FrameKnown() once the window's outer size is known, where it is
    // not from the start (an X11 frame arrives after mapping).
    void Create();
    void Activate();
    bool Close();
    void FrameKnown();

    // Runs a handler; an error escaping it is shown in the error box.
    // False when that happened.
    bool Run(FormHandler handler);
    bool Run(const std::function<void()>& handler);

    // The settings as the controls show them; GUID or Version is the version
    // box's text under the source that shows it.
    TProductSettings CollectSettings() const;
    // Puts settings into the controls in the order given (every setting, in
    // the project file's order, by default): the version box is brought in
    // line once GUID and Version are in place; an index a list does not have
    // selects nothing; the language is chosen without regard to case.
    void ApplySettings(const TProductSettings& settings);
    void ApplySettings(const TProductSettings& settings, std::span<const SettingField> fields);
    // The control that shows a field, for the focus after a warning.
    Control* ControlOf(SettingField field) const;

    // True when a project save would store something the user changed.
    bool HasUnsavedChanges() const;
    // Brings the version box in line with the chosen version source.
    void RefreshVersionSource();
    // The current version source: the item chosen in ComboBox1, or -1.
    int32_t Method() const;
    // The window's current caption, the caption of its message boxes.
    std::u16string Caption() const;

    // The unsaved-change flag for what no edit box tracks by itself.
    bool SettingsChanged = false;
    // The tool's own folder, with its trailing separator.
    std::u16string AppFolder;
    // What the version box holds under the registry and Updater.ini sources,
    // kept while another source is shown.
    std::u16string GUID;
    std::u16string Version;
    // Where the projects live, set once at start-up.
    std::u16string ProjectFolder;
    // The product's folder, as the last Updater.ini creation or updater test
    // derived it from the main executable's path.
    std::u16string TargetFolder;
    // The encoding of the What's New file last loaded, used for every save.
    TextEncoding WhatsNewEncoding = TextEncoding::Ansi;
    // What the files of the project last loaded or saved held then: a save
    // over them asks first when another program has changed them since.
    std::optional<ProjectFilesState> ProjectState;

    // The window itself.
    FormWindow* Window = nullptr;

    // Directly on the window.
    MultiLineBox* Memo2 = nullptr;
    Label* Label16 = nullptr;
    DropDownList* ComboApps = nullptr;
    Button* Button6 = nullptr;
    CheckBox* CheckBox10 = nullptr;
    Label* Label15 = nullptr;
    Label* Label17 = nullptr;
    DropDownList* ComboBox5 = nullptr;
    Button* Button1 = nullptr;
    Button* Button4 = nullptr;
    Button* Button2 = nullptr;
    DropDownList* ComboBox4 = nullptr;
    Button* Button5 = nullptr;
    StatusBar* StatusBar1 = nullptr;

    // "Product Details".
    Label* Label1 = nullptr;
    TextBox* Edit1 = nullptr;
    Label* Label19 = nullptr;
    TextBox* Edit9 = nullptr;
    Label* Label3 = nullptr;
    Label* Label11 = nullptr;
    TextBox* Edit3 = nullptr;
    Button* Button3 = nullptr;
    Label* Label9 = nullptr;
    Label* Label13 = nullptr;
    DropDownList* ComboBox1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label8 = nullptr;
    TextBox* Edit2 = nullptr;
    CheckBox* CheckBox7 = nullptr;
    CheckBox* CheckBox8 = nullptr;

    // "Update Info File".
    Label* Label7 = nullptr;
    TextBox* Edit6 = nullptr;
    Button* Button7 = nullptr;
    Label* Label4 = nullptr;
    TextBox* Edit4 = nullptr;
    Label* Label5 = nullptr;
    TextBox* Edit5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label18 = nullptr;
    MultiLineBox* Memo1 = nullptr;

    // "Advanced Options".
    CheckBox* CheckBox1 = nullptr;
    CheckBox* CheckBox4 = nullptr;
    CheckBox* CheckBox2 = nullptr;
    CheckBox* CheckBox6 = nullptr;
    CheckBox* CheckBox5 = nullptr;
    DropDownList* ComboBox2 = nullptr;
    CheckBox* CheckBox9 = nullptr;
    CheckBox* CheckBox3 = nullptr;
    Label* Label12 = nullptr;
    DropDownList* ComboBox3 = nullptr;
    Label* Label10 = nullptr;
    TextBox* Edit7 = nullptr;
    Label* Label14 = nullptr;
    TextBox* Edit8 = nullptr;

    // The context menu of ComboApps.
    PopupMenu* PopupMenu1 = nullptr;
    MenuItem* New1 = nullptr;
    MenuItem* Delete1 = nullptr;
    MenuItem* OpenProjectFolder1 = nullptr;

    // The edit boxes in declaration order, as the unsaved-change test
    // visits them.
    std::array<TextBox*, 9> EditBoxes() const;

    // Handlers.
    void FormCreate();
    void FormActivate();
    // `closes` says whether the window may close.
    void FormClose(bool& closes);
    void ComboBox1Change();
    void ComboBox5Change();
    void Edit2Change();
    void Button3Click();
    void Button1Click();
    void Button4Click();
    void Label18Click();
    void Button2Click();
    void Button5Click();
    void Button7Click();
    void Label15Click();
    void StatusBar1MouseDown(MouseButton button, int x);
    // CheckBox1Click to CheckBox8Click: each only marks the settings changed.
    void CheckBoxClick();
    void Memo1Change();
    void Label8Click();
    void Label11Click();
    void Label12Click();
    void Label13Click();
    void Button6Click();
    void New1Click();
    void Delete1Click();
    void OpenProjectFolder1Click();
    void ComboAppsChange();

    // The project operations as the handlers and closing use them. A save
    // returns false when it was refused and the edits are still unsaved.
    void ListProjects();
    void LoadProject();
    bool SaveProject();

    Dialogs& dialogs() const { return DialogService; }

  private:
    // A setting and the control that shows it.
    struct Binding {
        const SettingDescription* Setting;
        Control* Shown;
    };

    void BindSettings();
    void FillLanguageList();
    void ShowHelp(std::u16string_view text);
    void ShowProjectList(const ProjectList& list);
    void RestorePlacement(const StoredPlacement& stored);
    void KeepOnPrimaryScreen();
    void Focus(std::optional<SettingField> field);

    Dialogs& DialogService;
    Shell& ShellService;
    std::optional<std::u16string> GivenAppFolder;
    std::vector<Binding> Bindings;
    bool Activated = false;
    // A placement restored at start-up, checked again against the screen
    // once the window's outer size is known.
    bool PlacementToCheck = false;
};

} // namespace tarvel
