// The tool's one window. It shows one product's settings in its controls,
// which keep their names; the settings go to and from the libraries as plain
// data through CollectSettings and ApplySettings.
#pragma once

#include "core/ProductSettings.h"
#include "generators/UpdateTxt.h"
#include "generators/UpdaterIni.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Shell.h"
#include "store/Projects.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tarvel {

class TLinkLabel;
class TStatusBar;

struct TForm1Setup {
    // The tool's own folder; the running program's folder when not given.
    std::optional<std::u16string> AppFolder;
    // What starts programs and opens addresses; the system's when not given.
    Shell* ShellService = nullptr;
    // Told of the window once it exists, before its creation handler runs
    // (which may already show messages): the dialogs take it as their owner.
    std::function<void(QWidget& window)> Created;
};

class TForm1 : public QWidget {
  public:
    // The client area the layout was designed for, which is also the
    // smallest: the outer limit is this plus whatever frame the window
    // manager draws (700 x 723 with the Windows frame).
    static constexpr QSize kDesignClientSize{688, 685};

    explicit TForm1(Dialogs& dialogs, TForm1Setup setup = {});
    ~TForm1() override;

    // The settings as the controls show them; GUID or Version is the version
    // box's text under the source that shows it.
    TProductSettings CollectSettings() const;
    // Puts settings into the controls in the order loading uses: the version
    // box is brought in line right after GUID; an index a list does not have
    // selects nothing; the language is chosen without regard to case. Only
    // `fields` are applied, in their order; all of them by default.
    void ApplySettings(const TProductSettings& settings);
    void ApplySettings(const TProductSettings& settings, std::span<const SettingField> fields);
    // The control that shows a field, for the focus after a warning.
    QWidget* ControlOf(SettingField field) const;

    // True when a project save would store something the user changed.
    bool HasUnsavedChanges() const;

    // Brings the version box in line with the chosen version source.
    void RefreshVersionSource();

    // The current version source: the item chosen in ComboBox1, or -1.
    int32_t Method() const;

    // Runs a handler; an error escaping it is shown in the error box.
    void Guard(void (TForm1::*handler)());

    Dialogs& dialogs() const { return DialogService; }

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

    // The outer size restored before the window was first shown, applied
    // once its frame is known.
    std::optional<QSize> RestoredOuterSize;
    // The client size last asked for on its behalf: a resize to anything
    // else (the user's, the window manager's) ends the wait for the frame.
    QSize RestoredClientSize;

    // The window's current caption, the caption of its message boxes.
    std::u16string Caption() const;

    // Directly on the window.
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* ComboApps = nullptr;
    QPushButton* Button6 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    TLinkLabel* Label15 = nullptr;
    QLabel* Label17 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QPushButton* Button5 = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // "Product Details".
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLabel* Label3 = nullptr;
    TLinkLabel* Label11 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label9 = nullptr;
    TLinkLabel* Label13 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    TLinkLabel* Label8 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;

    // "Update Info File".
    QLabel* Label7 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label6 = nullptr;
    TLinkLabel* Label18 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // "Advanced Options".
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    TLinkLabel* Label12 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit8 = nullptr;

    // The context menu of ComboApps.
    QMenu* PopupMenu1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* OpenProjectFolder1 = nullptr;

    // The edit boxes in declaration order, as the unsaved-change test
    // visits them.
    std::array<QLineEdit*, 9> EditBoxes() const;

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
    void StatusBar1MouseDown(Qt::MouseButton button, int x);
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

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildStatusBar();
    void BuildPopupMenu();
    void BindHandlers();
    void BindOperationHandlers();
    void LayOutControls();
    void ApplyRestoredOuterSize();
    void CenterOnScreen();
    void FillLanguageList();
    void ShowHelp(std::u16string_view text);
    void ShowProjectList(const ProjectList& list);

    Dialogs& DialogService;
    TForm1Setup Setup;
    std::unique_ptr<Shell> OwnShell;
    Shell& ShellService;
    bool Activated = false;
};

} // namespace tarvel
