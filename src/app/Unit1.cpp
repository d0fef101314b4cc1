/*
 * Builds the main form as a QWidget from the FormControls() table. Each entry makes its control,
 * stores it in the form's member, and sets its text, state, geometry and tab order. LayOutControls
 * later re-anchors every entry to its container's current size. Signals and click callbacks are
 * connected once, each running its handler through RunGuarded with the dialog service. The
 * constructor ends with FormCreate; the first activation runs FormActivate, and closing runs
 * FormClose, which can keep the window open. SettingsChanged and the edit boxes' modified flags
 * together decide whether there are unsaved changes.
 */
#include "app/Unit1.h"

#include "app/ControlText.h"
#include "app/DisplayedLines.h"
#include "app/ErrorBox.h"
#include "app/FormControls.h"
#include "app/FormPlacement.h"
#include "app/SingleLineValidator.h"
#include "app/TLinkLabel.h"
#include "app/TStatusBar.h"
#include "app/WindowFont.h"
#include "app/WindowTexts.h"
#include "core/Captions.h"
#include "core/ProductVersion.h"
#include "generators/LanguageList.h"
#include "integration/OwnUpdater.h"
#include "integration/TestUpdater.h"
#include "integration/WebLinks.h"
#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/SystemShell.h"
#include "store/ProjectFolder.h"
#include "store/RegistryState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace tarvel {

namespace {

QString Q(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text));
}

// Sets each control's design text by its kind. A check box is handled as a button for its caption
// and then takes its checked flag.
void applyText(QWidget* widget, const ControlEntry& entry) {
    const QString text = Q(entry.Text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        SetMemoText(memo, entry.Text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A list is made editable before its items are added, and it never grows from what is
        // typed.
        combo->setEditable(entry.Flags & FlagTypingAllowed);
        // Typing picks a switch; it never grows the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (std::u16string_view item : entry.Items)
            combo->addItem(Q(item));
        // With Selected at -1 nothing is picked.
        combo->setCurrentIndex(entry.Selected);
        // An editable list then shows the entry's own text, which may differ from the picked
        // item's.
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setChecked(entry.Flags & FlagChecked);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        // Plain text, so a caption containing markup characters is shown as written.
        label->setTextFormat(Qt::PlainText);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    }
}

// Applies the entry's flags over Qt's defaults. Only the disabled flag changes the enabled state,
// and an empty hint sets no tool tip.
void applyState(QWidget* widget, const ControlEntry& entry) {
    if (entry.Flags & FlagDisabled)
        widget->setEnabled(false);
    if (!entry.Hint.empty())
        widget->setToolTip(Q(entry.Hint));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A value of any length stays whole; Qt's default maximum would cut
        // a loaded value short without a word.
        edit->setMaxLength(std::numeric_limits<int>::max());
        // The validator is parented to the box; it keeps line breaks out of whatever is typed or
        // pasted.
        edit->setValidator(new SingleLineValidator(edit));
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setReadOnly(entry.Flags & FlagReadOnly);
        memo->setVerticalScrollBarPolicy(
            (entry.Flags & FlagVerticalScrollBar) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab leaves the box as it leaves every other control; a tab typed
        // into What's New would end up in the files.
        memo->setTabChangesFocus(true);
        // A read-only box still takes the focus, to select and copy from.
        memo->setFocusPolicy(Qt::StrongFocus);
        if (entry.Flags & FlagGreyText) {
            QPalette grey = memo->palette();
            grey.setColor(QPalette::Text, QColor(109, 109, 109));
            memo->setPalette(grey);
        }
    }
}

// A label or check box is as wide as its caption needs, never narrower than
// designed: this font's advances, and Qt's check-box indicator, run a few
// pixels wider than the ones the layout was measured with.
QRect fitLabel(QWidget* widget, QRect place) {
    // For a label designed 60 wide whose size hint is 64, the place becomes 64 wide at the same
    // left. A wider design stays as it is.
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget))
        place.setWidth(std::max(place.width(), widget->sizeHint().width()));
    return place;
}

// The focusable controls of one container in tab order, group boxes
// opened where they stand.
void collectTabChain(TForm1& form, QGroupBox* TForm1::*container, std::vector<QWidget*>& chain) {
    // Only entries of this container that have a tab position take part. The stable sort keeps
    // table order among equal Tab values.
    std::vector<const ControlEntry*> members;
    for (const ControlEntry& entry : FormControls())
        if (entry.Container == container && entry.Tab != kNoTab)
            members.push_back(&entry);
    std::stable_sort(members.begin(), members.end(),
                     [](const ControlEntry* a, const ControlEntry* b) { return a->Tab < b->Tab; });
    for (const ControlEntry* entry : members) {
        // A group box is not in the chain itself: its members are inserted at its position,
        // recursively, so tabbing walks into the group and out again.
        if (const auto* group = std::get_if<QGroupBox * TForm1::*>(&entry->Member)) {
            collectTabChain(form, *group, chain);
            continue;
        }
        // Any other member, whatever its control type, is pushed as the widget it points at.
        std::visit([&](auto member) { chain.push_back(form.*member); }, entry->Member);
    }
}

} // namespace

TForm1::TForm1(Dialogs& dialogs, TForm1Setup setup)
    : DialogService(dialogs), Setup(std::move(setup)),
      OwnShell(Setup.ShellService ? nullptr : std::make_unique<SystemShell>()),
      ShellService(Setup.ShellService ? *Setup.ShellService : *OwnShell) {
    setFont(WindowFont());
    setWindowTitle(Q(kApplicationTitle));
    BuildControls();
    BuildStatusBar();
    // The popup menu is attached to ComboApps, so it can only be built after the controls exist.
    BuildPopupMenu();
    // The design client size serves as both minimum and starting size, so the first layout matches
    // the table's coordinates.
    setMinimumSize(kDesignClientSize);
    resize(kDesignClientSize);
    LayOutControls();
    // The window is centred on the primary screen's available area; FormCreate may move it again
    // when it restores a placement.
    CenterOnScreen();
    // Handlers are bound only after the controls are filled, so the initial texts and check states
    // fire no change handlers.
    BindHandlers();
    BindOperationHandlers();
    // Created runs before FormCreate, so the dialogs already have their owner when FormCreate
    // shows a warning.
    if (Setup.Created)
        Setup.Created(*this);
    Guard(&TForm1::FormCreate);
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    for (const ControlEntry& entry : FormControls()) {
        // A null Container means the form itself. Otherwise the group box must already have been
        // made, so the table has to list each group box before its members.
        QWidget* parent = entry.Container ? static_cast<QWidget*>(this->*entry.Container) : this;
        QWidget* widget = std::visit(
            [&](auto member) -> QWidget* {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                // Control is the pointee type of the member, so each entry makes exactly the class
                // its member is declared with; the parent widget owns it.
                auto* control = new Control(parent);
                this->*member = control;
                return control;
            },
            entry.Member);
        widget->setObjectName(QString::fromLatin1(entry.Name));
        applyText(widget, entry);
        applyState(widget, entry);
        // The control is placed at its designed geometry, widened for labels and check boxes;
        // LayOutControls replaces this once the form is sized.
        widget->setGeometry(fitLabel(widget, entry.Geometry));
        if (entry.Flags & FlagHidden)
            widget->hide();
    }
    std::vector<QWidget*> chain;
    collectTabChain(*this, nullptr, chain);
    // Links each control to the next: n controls give n-1 setTabOrder calls, and a single control
    // gives none.
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::BuildStatusBar() {
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const auto panels = StatusPanels();
    StatusBar1->SetPanels({panels.begin(), panels.end()});
}

void TForm1::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    New1 = PopupMenu1->addAction(QStringLiteral("New..."));
    New1->setObjectName(QStringLiteral("New1"));
    Delete1 = PopupMenu1->addAction(QStringLiteral("Remove..."));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    OpenProjectFolder1 = PopupMenu1->addAction(QStringLiteral("Open Project Folder"));
    OpenProjectFolder1->setObjectName(QStringLiteral("OpenProjectFolder1"));
    // With the custom policy, a right click on ComboApps emits a local position, which is mapped
    // to global coordinates for the popup.
    ComboApps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ComboApps, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ComboApps->mapToGlobal(at)); });
}

void TForm1::BindHandlers() {
    // A drop-down list reports the user's pick only; a check box and the
    // What's New box report every change, the program's included.
    connect(ComboBox1, &QComboBox::activated, this, [this] { Guard(&TForm1::ComboBox1Change); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { Guard(&TForm1::ComboBox5Change); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Guard(&TForm1::Edit2Change); });
    connect(Button3, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button3Click); });
    connect(Button1, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button1Click); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button4Click); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button2Click); });
    connect(Button5, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button5Click); });
    connect(Button7, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button7Click); });
    Label15->OnClick = [this] { Guard(&TForm1::Label15Click); };
    // The status bar's callback takes arguments, so it goes through RunGuarded directly; Guard
    // only takes handlers without arguments.
    StatusBar1->OnMouseDown = [this](Qt::MouseButton button, int x) {
        RunGuarded(DialogService, [&] { StatusBar1MouseDown(button, x); });
    };
    // All eight check boxes share one handler, which only marks the settings changed.
    for (QCheckBox* box :
         {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        connect(box, &QCheckBox::toggled, this, [this] { Guard(&TForm1::CheckBoxClick); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Guard(&TForm1::Memo1Change); });
    Label8->OnClick = [this] { Guard(&TForm1::Label8Click); };
    Label11->OnClick = [this] { Guard(&TForm1::Label11Click); };
    Label12->OnClick = [this] { Guard(&TForm1::Label12Click); };
    Label13->OnClick = [this] { Guard(&TForm1::Label13Click); };
    Label18->OnClick = [this] { Guard(&TForm1::Label18Click); };
}

// Every bound handler runs through here, under RunGuarded with the dialog service.
void TForm1::Guard(void (TForm1::*handler)()) {
    RunGuarded(DialogService, [this, handler] { (this->*handler)(); });
}

void TForm1::FormCreate() {
    SetMemoText(Memo2, kIntroductionText);
    // The folder comes from the setup when given, otherwise from tarvel::AppFolder().
    // FillLanguageList reads it, so it is set first.
    AppFolder = Setup.AppFolder ? *Setup.AppFolder : tarvel::AppFolder();
    FillLanguageList();
    setWindowTitle(Q(kMainWindowCaption));
    // The stand-in for the system's code page follows TARVEL_ACP; a value
    // it cannot follow is told rather than passed over.
    if (const std::u16string problem = CodePageVariableProblem(); !problem.empty())
        ShowWarning(DialogService, kMainWindowCaption, problem);
    // The project folder is prepared before the registry load, which takes it.
    PrepareProjectFolder(ProjectFolder);
    // GUID and Version hold the version box's text for their methods, and are cleared before any
    // project loads.
    GUID.clear();
    Version.clear();
    // Each part of the state is optional and applied on its own. A failure is rethrown only after
    // every loaded part has been applied, and the rethrow skips the project load and the reset
    // below.
    const RegistryStartState state =
        LoadRegistryState(ProjectFolder, EditText(Edit1), DialogService);
    if (state.Name)
        SetEditText(Edit1, *state.Name);
    if (state.Placement)
        RestorePlacement(*this, *state.Placement);
    if (state.Projects)
        ShowProjectList(*state.Projects);
    if (state.Legacy)
        ApplySettings(state.Legacy->Settings, state.Legacy->Read);
    if (state.Failure)
        std::rethrow_exception(state.Failure);
    // A project is loaded only when the list has an entry.
    if (ComboApps->count() > 0)
        LoadProject();
    // Cleared last, because applying the state and the project can set it through the change
    // handlers bound earlier.
    SettingsChanged = false;
}

void TForm1::FillLanguageList() {
    const std::vector<std::u16string> languages = ListLanguages(AppFolder);
    for (const std::u16string& language : languages)
        ComboBox5->addItem(QString::fromStdU16String(language));
    // The pick is made in code and the list reports activated only, so this marks nothing changed.
    ComboBox5->setCurrentIndex(IndexOfEnglish(languages));
}

void TForm1::FormActivate() {
    // A nonzero FindSwitch result for /A disables both buttons and explains why; the own updater
    // starts either way.
    if (FindSwitch(u"/A") != 0) {
        Button1->setEnabled(false);
        Button2->setEnabled(false);
        DialogService.ShowMessage(
            {Caption(), std::u16string(kInstallerModeText), MessageIcon::Information});
    }
    StartOwnUpdater(AppFolder, ShellService);
}

void TForm1::FormClose(bool& closes) {
    // A refused save keeps the window, and the edits, open.
    closes = false;
    // Closing stops only when there are unsaved changes, AskSaveChanges returns true and
    // SaveProject then returns false. When AskSaveChanges returns false the window closes without
    // saving.
    if (HasUnsavedChanges() && AskSaveChanges(DialogService, EditText(Edit1)) && !SaveProject())
        return;
    // The registry state is saved only on the way to closing; an error thrown here leaves closes
    // false.
    SaveRegistryState(EditText(Edit1), PlacementOf(*this), DialogService);
    closes = true;
}

std::array<QLineEdit*, 9> TForm1::EditBoxes() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

// Unsaved when a setting was marked changed or any of the nine edit boxes has Qt's modified flag,
// which typing sets and setText clears.
bool TForm1::HasUnsavedChanges() const {
    if (SettingsChanged)
        return true;
    for (const QLineEdit* box : EditBoxes())
        if (box->isModified())
            return true;
    return false;
}

int32_t TForm1::Method() const {
    // The list's index, -1 with nothing picked, which the switch below leaves to its default.
    return ComboBox1->currentIndex();
}

// Edit2 shows the text kept for the current method, and Label8 is shown only for the GUID method.
// For the main executable the version is read from the file and cannot be edited. An index outside
// the three methods leaves Label2 and Edit2 as they were.
void TForm1::RefreshVersionSource() {
    Label8->hide();
    const int32_t method = Method();
    Edit2->setEnabled(method != kMethodMainExecutable);
    switch (method) {
    case kMethodRegistryGuid:
        Label2->setText(QStringLiteral("Product GUID:"));
        Label8->show();
        SetEditText(Edit2, GUID);
        break;
    case kMethodMainExecutable:
        Label2->setText(QStringLiteral("Version:"));
        SetEditText(Edit2, ReadProductVersion(EditText(Edit3), EditText(Edit7)));
        break;
    case kMethodUpdaterIni:
        Label2->setText(QStringLiteral("Version:"));
        SetEditText(Edit2, Version);
        break;
    default:
        break;
    }
}

void TForm1::ComboBox1Change() {
    RefreshVersionSource();
    SettingsChanged = true;
}

void TForm1::ComboBox5Change() {
    SettingsChanged = true;
}

// Stores what the box shows in the current method's variable, so switching methods and back
// restores it. The main executable's version is never stored, and nothing is marked changed.
void TForm1::Edit2Change() {
    if (Method() == kMethodRegistryGuid)
        GUID = EditText(Edit2);
    else if (Method() == kMethodUpdaterIni)
        Version = EditText(Edit2);
}

void TForm1::Button3Click() {
    // Pressing the button counts as a change even when the dialog is
    // cancelled.
    SettingsChanged = true;
    OpenFileRequest request;
    const std::u16string mainExe = EditText(Edit3);
    // The dialog starts in the main executable's folder only when that folder exists; otherwise
    // the request names no folder.
    if (!mainExe.empty()) {
        std::u16string folder = ExtractFileDir(mainExe);
        if (DirectoryExists(folder))
            request.InitialFolder = std::move(folder);
    }
    const std::optional<std::u16string> chosen = DialogService.OpenFile(request);
    if (!chosen)
        return;
    SetEditText(Edit3, *chosen);
    // The version box follows the new file only while the main executable is the method.
    if (Method() == kMethodMainExecutable)
        SetEditText(Edit2, ReadProductVersion(*chosen, EditText(Edit7)));
}

void TForm1::Button1Click() {
    UpdaterIniRequest request;
    request.Settings = CollectSettings();
    request.VersionBoxText = EditText(Edit2);
    request.AppFolder = AppFolder;
    request.WindowCaption = windowTitle().toStdU16String();
    // The check reports the target folder, the fields to focus and whether to go on. The folder is
    // kept even when the check stops.
    const UpdaterIniCheck check = CheckUpdaterIni(request, DialogService);
    if (check.TargetFolder)
        TargetFolder = *check.TargetFolder;
    // Each named field is focused in turn, so the last one ends up with the focus.
    for (SettingField field : check.Focus)
        ControlOf(field)->setFocus();
    if (!check.Proceed)
        return;
    // Visibly, before anything is written; its click handling marks the
    // settings changed.
    if (check.TickDownloader)
        CheckBox2->setChecked(true);
    WriteUpdaterIni(request, TargetFolder, DialogService);
}

void TForm1::Button4Click() {
    UpdateTxtRequest request;
    request.UpdateUrl = EditText(Edit6);
    request.NewVersion = EditText(Edit4);
    request.DownloadLink = EditText(Edit5);
    DisplayedText whatsNew = DisplayedLines(Memo1);
    request.WhatsNewLines = std::move(whatsNew.Lines);
    request.WhatsNewEmpty = whatsNew.Empty;
    request.SupportOldVer = CheckBox10->isChecked();
    request.WindowCaption = windowTitle().toStdU16String();
    const UpdateTxtOutcome outcome = CreateUpdateTxt(request, DialogService);
    if (outcome.Focus)
        ControlOf(*outcome.Focus)->setFocus();
}

void TForm1::Button2Click() {
    TestUpdaterInput input;
    input.MainExe = EditText(Edit3);
    input.Switches = ComboBox4->currentText().toStdU16String();
    input.Caption = windowTitle().toStdU16String();
    const TestUpdaterResult result = TestUpdater(input, ShellService, DialogService);
    // The target folder is replaced by the test's result every time.
    TargetFolder = result.TargetFolder;
    if (result.Focus)
        ControlOf(*result.Focus)->setFocus();
}

void TForm1::Button5Click() {
    OpenHelpPage(ShellService);
}

void TForm1::Button7Click() {
    OpenUpdateAddress(EditText(Edit6), windowTitle().toStdU16String(), ShellService, DialogService);
}

void TForm1::Label15Click() {
    OpenMoreInfoPage(ShellService);
}

void TForm1::StatusBar1MouseDown(Qt::MouseButton button, int x) {
    // Qt's buttons map to the form's own; any other button, such as a back button, becomes Other.
    MouseButton pressed = MouseButton::Other;
    if (button == Qt::LeftButton)
        pressed = MouseButton::Left;
    else if (button == Qt::RightButton)
        pressed = MouseButton::Right;
    else if (button == Qt::MiddleButton)
        pressed = MouseButton::Middle;
    StatusBarMouseDown(pressed, x, AppFolder, ShellService, DialogService);
}

void TForm1::CheckBoxClick() {
    SettingsChanged = true;
}

void TForm1::Memo1Change() {
    SettingsChanged = true;
}

// Each help label shows its text in an information box captioned with the window title as it
// currently reads.
void TForm1::ShowHelp(std::u16string_view text) {
    MessageRequest request;
    request.Caption = windowTitle().toStdU16String();
    request.Text = std::u16string(text);
    request.Icon = MessageIcon::Information;
    DialogService.ShowMessage(request);
}

void TForm1::Label8Click() {
    ShowHelp(kProductGuidHelpText);
}

void TForm1::Label11Click() {
    ShowHelp(kMainExeHelpText);
}

void TForm1::Label12Click() {
    ShowHelp(kSmartNotificationHelpText);
}

void TForm1::Label13Click() {
    ShowHelp(kVersionSourceHelpText);
}

void TForm1::Label18Click() {
    ShowHelp(WhatsNewHelpText());
}

bool TForm1::event(QEvent* event) {
    // Only the first activation counts: later ones come back from the
    // tool's own dialogs or from other applications.
    if (event->type() == QEvent::WindowActivate && !Activated) {
        Activated = true;
        // Qt's own handling runs before FormActivate, and its result is what the event returns.
        const bool handled = QWidget::event(event);
        Guard(&TForm1::FormActivate);
        return handled;
    }
    return QWidget::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize to anything but the client size requested while restoring drops the pending outer
    // size, so the frame is never taken off a size the user chose.
    if (RestoredOuterSize && isVisible() && event->size() != RestoredClientSize)
        RestoredOuterSize.reset();
    LayOutControls();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An error while closing keeps the window open.
    bool closes = false;
    // The close is accepted only when FormClose ran without error and set closes; otherwise it is
    // ignored.
    if (RunGuarded(DialogService, [this, &closes] { FormClose(closes); }) && closes)
        event->accept();
    else
        event->ignore();
}

void TForm1::LayOutControls() {
    // Entries are laid out in table order, so a group box is resized before its members read its
    // size. Each member is anchored against its container's designed size: the group box's own
    // table geometry, or the design client size for the form.
    for (const ControlEntry& entry : FormControls()) {
        QWidget* container = entry.Container ? static_cast<QWidget*>(this->*entry.Container) : this;
        const ControlEntry* containerEntry = ContainerEntry(entry.Container);
        const QSize designed = containerEntry ? containerEntry->Geometry.size() : kDesignClientSize;
        QWidget* widget =
            std::visit([&](auto member) -> QWidget* { return this->*member; }, entry.Member);
        widget->setGeometry(fitLabel(
            widget, AnchoredGeometry(entry.Geometry, entry.Anchors, designed, container->size())));
    }
    // The status bar takes the bottom 19 pixels at full width; in a client 400 high it starts at y
    // = 381.
    StatusBar1->setGeometry(0, height() - TStatusBar::kHeight, width(), TStatusBar::kHeight);
}

} // namespace tarvel
