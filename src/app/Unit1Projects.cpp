// The window's project handlers: the Save button, the product list and its
// menu. Each calls one project operation and shows its result.
#include "app/Unit1.h"

#include "app/ControlText.h"
#include "core/Captions.h"
#include "platform/CharUpper.h"
#include "store/ProjectFile.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvel {

std::u16string TForm1::Caption() const {
    return windowTitle().toStdU16String();
}

void TForm1::BindOperationHandlers() {
    connect(Button6, &QPushButton::clicked, this, [this] { Guard(&TForm1::Button6Click); });
    connect(New1, &QAction::triggered, this, [this] { Guard(&TForm1::New1Click); });
    connect(Delete1, &QAction::triggered, this, [this] { Guard(&TForm1::Delete1Click); });
    connect(OpenProjectFolder1, &QAction::triggered, this,
            [this] { Guard(&TForm1::OpenProjectFolder1Click); });
    // The user's pick only: the program's selections raise nothing.
    connect(ComboApps, &QComboBox::activated, this, [this] { Guard(&TForm1::ComboAppsChange); });
}

void TForm1::ShowProjectList(const ProjectList& list) {
    ComboApps->clear();
    for (const std::u16string& name : list.Names)
        ComboApps->addItem(QString::fromStdU16String(name));
    ComboApps->setCurrentIndex(list.Selected);
}

void TForm1::ListProjects() {
    ShowProjectList(tarvel::ListProjects(ProjectFolder, EditText(Edit1)));
}

void TForm1::LoadProject() {
    // Emptying the box runs its change handling; the flag is cleared after.
    SetMemoText(Memo1, u"");
    SettingsChanged = false;
    const std::optional<LoadedProject> loaded = tarvel::LoadProject(
        ProjectFolder,
        ComboApps->currentIndex() < 0 ? std::u16string()
                                      : ComboApps->currentText().toStdU16String(),
        WhatsNewEncoding, DialogService);
    if (!loaded)
        return;
    WhatsNewEncoding = loaded->WhatsNewEncoding;
    ProjectState = loaded->State;
    ApplySettings(loaded->Settings);
    SettingsChanged = false;
    if (!loaded->CompanionProblem.empty())
        ShowWarning(DialogService, kMainWindowCaption, loaded->CompanionProblem);
}

bool TForm1::SaveProject() {
    SettingsChanged = false;
    SaveOutcome outcome;
    try {
        outcome = tarvel::SaveProject(ProjectFolder, CollectSettings(), WhatsNewEncoding,
                                      DialogService, ProjectState ? &*ProjectState : nullptr);
    } catch (...) {
        // The edits are not stored: switching or closing still offers to save.
        SettingsChanged = true;
        throw;
    }
    if (outcome.Result == SaveResult::Saved) {
        WhatsNewEncoding = outcome.CompanionEncoding;
        ProjectState = outcome.Written;
        for (QLineEdit* box : EditBoxes())
            box->setModified(false);
    } else if (outcome.Result == SaveResult::Refused) {
        SettingsChanged = true;
        if (outcome.Focus)
            ControlOf(*outcome.Focus)->setFocus();
    }
    return outcome.GoOn();
}

void TForm1::Button6Click() {
    SaveProject();
    ListProjects();
}

void TForm1::New1Click() {
    const std::optional<std::u16string> name = AskNewProjectName(DialogService);
    if (!name)
        return;
    SetEditText(Edit1, *name);
    Button6Click();
}

void TForm1::Delete1Click() {
    const int index = ComboApps->currentIndex();
    if (index < 0)
        return;
    const std::u16string name = ComboApps->itemText(index).toStdU16String();
    if (!RemoveProject(ProjectFolder, name, DialogService))
        return;
    // Gone by the window's own hand: a later save puts it back unasked.
    const std::u16string file = ProjectFilePath(ProjectFolder, name);
    if (ProjectState && SameTextIgnoringCase(ProjectState->ProjectFile, file))
        ProjectState = ReadProjectFilesState(file);
    ComboApps->removeItem(index);
    ComboApps->setCurrentIndex(-1);
}

void TForm1::OpenProjectFolder1Click() {
    OpenProjectFolder(ProjectFolder,
                      [this](const std::u16string& folder) { ShellService.OpenFolder(folder); });
}

void TForm1::ComboAppsChange() {
    // A save that was refused keeps the edits on screen: the chosen product
    // is not loaded over them.
    if (HasUnsavedChanges() && AskSaveChanges(DialogService, EditText(Edit1)) && !SaveProject())
        return;
    LoadProject();
}

} // namespace tarvel
