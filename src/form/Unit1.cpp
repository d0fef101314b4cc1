/*
 * Carries the window's behaviour over the control interfaces. Create binds the settings, shows a
 * fresh record and runs FormCreate, which restores the registry state and loads a project when the
 * list has any. Every handler runs through Run, so an escaping error ends in the error box.
 * SettingsChanged and the edit boxes' modified flags together make up the unsaved-change test that
 * FormClose consults. GUID and Version keep the version box's text for each source, passed between
 * RefreshVersionSource and Edit2Change.
 */
#include "form/Unit1.h"

#include "core/Captions.h"
#include "core/ProductVersion.h"
#include "core/SettingDescriptions.h"
#include "form/ErrorBox.h"
#include "form/WindowTexts.h"
#include "generators/LanguageList.h"
#include "generators/UpdateTxt.h"
#include "generators/UpdaterIni.h"
#include "integration/TestUpdater.h"
#include "integration/WebLinks.h"
#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "store/ProjectFolder.h"

namespace tarvel {

TForm1::TForm1(Dialogs& dialogs, Shell& shell, std::optional<std::u16string> appFolder)
    : DialogService(dialogs), ShellService(shell), GivenAppFolder(std::move(appFolder)) {}

// Settings must be bound before ApplySettings can reach their controls. Applying them can raise
// change events, such as Memo1's, which fires on the program's text as well, so the flag is
// cleared afterwards.
void TForm1::Create() {
    BindSettings();
    // A fresh window shows the settings record's initial values.
    ApplySettings(TProductSettings{});
    SettingsChanged = false;
    Run(&TForm1::FormCreate);
}

void TForm1::Activate() {
    // Only the first activation counts: later ones come back from the
    // tool's own dialogs or from other applications.
    if (Activated)
        return;
    Activated = true;
    Run(&TForm1::FormActivate);
}

// closes is captured by reference and set only when FormClose reaches its end; an error caught by
// Run makes Run return false, so the && yields false as well.
bool TForm1::Close() {
    // An error while closing keeps the window open.
    bool closes = false;
    return Run([this, &closes] { FormClose(closes); }) && closes;
}

bool TForm1::Run(FormHandler handler) {
    return RunGuarded(DialogService, [this, handler] { (this->*handler)(); });
}

bool TForm1::Run(const std::function<void()>& handler) {
    return RunGuarded(DialogService, handler);
}

std::u16string TForm1::Caption() const {
    return Window->Caption();
}

void TForm1::FormCreate() {
    Memo2->SetText(kIntroductionText);
    AppFolder = GivenAppFolder ? *GivenAppFolder : tarvel::AppFolder();
    FillLanguageList();
    Window->SetCaption(kMainWindowCaption);
    // The stand-in for the system's code page follows TARVEL_ACP; a value
    // it cannot follow is told rather than passed over.
    if (const std::u16string problem = CodePageVariableProblem(); !problem.empty())
        ShowWarning(DialogService, Caption(), problem);
    PrepareProjectFolder(ProjectFolder);
    GUID.clear();
    Version.clear();
    const RegistryStartState state = LoadRegistryState(ProjectFolder, Edit1->Text(), DialogService);
    if (state.Name)
        Edit1->SetText(*state.Name);
    if (state.Placement)
        RestorePlacement(*state.Placement);
    if (state.Projects)
        ShowProjectList(*state.Projects);
    if (state.Legacy)
        ApplySettings(state.Legacy->Settings, state.Legacy->Read);
    // Rethrown only after every part that was read has been shown, so Run reports it over a window
    // holding what loaded; the project load and the flag reset below are then skipped.
    if (state.Failure)
        std::rethrow_exception(state.Failure);
    if (ComboApps->Count() > 0)
        LoadProject();
    SettingsChanged = false;
}

// A selection made by the program raises no change event, so picking English leaves
// SettingsChanged alone; an index the list lacks selects nothing.
void TForm1::FillLanguageList() {
    const std::vector<std::u16string> languages = ListLanguages(AppFolder);
    for (const std::u16string& language : languages)
        ComboBox5->AddItem(language);
    ComboBox5->SetItemIndex(IndexOfEnglish(languages));
}

// A nonzero FindSwitch result for "/A" disables the Updater.ini and test buttons before the notice
// appears; the tool's own updater starts either way.
void TForm1::FormActivate() {
    if (FindSwitch(u"/A") != 0) {
        Button1->SetEnabled(false);
        Button2->SetEnabled(false);
        DialogService.ShowMessage(
            {Caption(), std::u16string(kInstallerModeText), MessageIcon::Information});
    }
    StartOwnUpdater(AppFolder, ShellService);
}

void TForm1::FormClose(bool& closes) {
    // A refused save keeps the window, and the edits, open.
    closes = false;
    // The window stays open only when AskSaveChanges returns true and SaveProject then returns
    // false; the registry state is stored only on the closing path.
    if (HasUnsavedChanges() && AskSaveChanges(DialogService, Edit1->Text()) && !SaveProject())
        return;
    SaveRegistryState(Edit1->Text(), Window->Placement(), DialogService);
    closes = true;
}

std::array<TextBox*, 9> TForm1::EditBoxes() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

// The program's SetText clears an edit box's modified flag, so only typing counts there; list
// picks, check boxes, Memo1 and Button3 count through SettingsChanged.
bool TForm1::HasUnsavedChanges() const {
    if (SettingsChanged)
        return true;
    for (const TextBox* box : EditBoxes())
        if (box->Modified())
            return true;
    return false;
}

int32_t TForm1::Method() const {
    return ComboBox1->ItemIndex();
}

// Label8 shows only under the registry GUID source, and Edit2 is locked under the main-executable
// source. Any other index, -1 included, keeps Label2's caption. Edit2->SetText fires Edit2Change,
// which copies the text back into GUID or Version.
void TForm1::RefreshVersionSource() {
    Label8->SetVisible(false);
    const int32_t method = Method();
    Edit2->SetEnabled(method != kMethodMainExecutable);
    if (method == kMethodRegistryGuid) {
        Label2->SetCaption(u"Product GUID:");
        Label8->SetVisible(true);
    } else if (method == kMethodMainExecutable || method == kMethodUpdaterIni) {
        Label2->SetCaption(u"Version:");
    }
    if (const std::optional<std::u16string> shown =
            VersionBoxText(method, GUID, Version, Edit3->Text(), Edit7->Text()))
        Edit2->SetText(*shown);
}

void TForm1::ComboBox1Change() {
    RefreshVersionSource();
    SettingsChanged = true;
}

void TForm1::ComboBox5Change() {
    SettingsChanged = true;
}

// Keeping the text for each source lets RefreshVersionSource hand it to VersionBoxText after a
// switch away and back; the other sources keep nothing.
void TForm1::Edit2Change() {
    if (Method() == kMethodRegistryGuid)
        GUID = Edit2->Text();
    else if (Method() == kMethodUpdaterIni)
        Version = Edit2->Text();
}

void TForm1::Button3Click() {
    // Pressing the button counts as a change even when the dialog is
    // cancelled.
    SettingsChanged = true;
    OpenFileRequest request;
    const std::u16string mainExe = Edit3->Text();
    // An empty path, or one whose folder does not exist, leaves the dialog's initial folder unset.
    if (!mainExe.empty()) {
        std::u16string folder = ExtractFileDir(mainExe);
        if (DirectoryExists(folder))
            request.InitialFolder = std::move(folder);
    }
    const std::optional<std::u16string> chosen = DialogService.OpenFile(request);
    if (!chosen)
        return;
    Edit3->SetText(*chosen);
    // The version is read from the chosen file only under the main-executable source, where Edit2
    // is locked.
    if (Method() == kMethodMainExecutable)
        Edit2->SetText(ReadProductVersion(*chosen, Edit7->Text()));
}

void TForm1::Focus(std::optional<SettingField> field) {
    if (field)
        ControlOf(*field)->SetFocus();
}

void TForm1::Button1Click() {
    const UpdaterIniRequest request =
        UpdaterIniRequestFor(CollectSettings(), Edit2->Text(), AppFolder, Caption());
    const UpdaterIniCheck check = CheckUpdaterIni(request, DialogService);
    // TargetFolder takes the check's folder even when the write is stopped. Each named field gets
    // the focus in turn, and the last one keeps it.
    if (check.TargetFolder)
        TargetFolder = *check.TargetFolder;
    for (SettingField field : check.Focus)
        Focus(field);
    if (!check.Proceed)
        return;
    // Visibly, before anything is written; its click handling marks the
    // settings changed.
    if (check.TickDownloader)
        CheckBox2->SetChecked(true);
    WriteUpdaterIni(request, TargetFolder, DialogService);
}

// Memo1's lines are taken as wrapped at its current width, so the window's width can change how
// many lines there are.
void TForm1::Button4Click() {
    const UpdateTxtRequest request =
        UpdateTxtRequestFor(CollectSettings(), Memo1->DisplayedLines().Lines, Caption());
    const UpdateTxtOutcome outcome = CreateUpdateTxt(request, DialogService);
    Focus(outcome.Focus);
}

void TForm1::Button2Click() {
    TestUpdaterInput input;
    input.MainExe = Edit3->Text();
    input.Switches = ComboBox4->Text();
    input.Caption = Caption();
    const TestUpdaterResult result = TestUpdater(input, ShellService, DialogService);
    // Replaced by the test's result on every run.
    TargetFolder = result.TargetFolder;
    Focus(result.Focus);
}

void TForm1::Button5Click() {
    OpenHelpPage(ShellService);
}

void TForm1::Button7Click() {
    OpenUpdateAddress(Edit6->Text(), Caption(), ShellService, DialogService);
}

void TForm1::Label15Click() {
    OpenMoreInfoPage(ShellService);
}

void TForm1::StatusBar1MouseDown(MouseButton button, int x) {
    StatusBarMouseDown(button, x, AppFolder, ShellService, DialogService);
}

void TForm1::CheckBoxClick() {
    SettingsChanged = true;
}

void TForm1::Memo1Change() {
    SettingsChanged = true;
}

// Each help link shows its text in an information box under the window's caption.
void TForm1::ShowHelp(std::u16string_view text) {
    ShowInformation(DialogService, Caption(), text);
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

} // namespace tarvel
