// The window's project handlers: the Save button, the product list and its
// menu. Each calls one project operation and shows its result.
#include "form/Unit1.h"

#include "platform/CharUpper.h"
#include "store/ProjectFile.h"

namespace tarvel {

void TForm1::ShowProjectList(const ProjectList& list) {
    ComboApps->Clear();
    for (const std::u16string& name : list.Names)
        ComboApps->AddItem(name);
    ComboApps->SetItemIndex(list.Selected);
}

void TForm1::ListProjects() {
    ShowProjectList(tarvel::ListProjects(ProjectFolder, Edit1->Text()));
}

void TForm1::LoadProject() {
    // Emptying the box runs its change handling; the flag is cleared after.
    Memo1->SetText(u"");
    SettingsChanged = false;
    const std::optional<LoadedProject> loaded =
        tarvel::LoadProject(ProjectFolder, ComboApps->Text(), WhatsNewEncoding, DialogService);
    if (!loaded)
        return;
    WhatsNewEncoding = loaded->WhatsNewEncoding;
    ProjectState = loaded->State;
    ApplySettings(loaded->Settings);
    SettingsChanged = false;
    if (!loaded->CompanionProblem.empty())
        ShowWarning(DialogService, Caption(), loaded->CompanionProblem);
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
        for (TextBox* box : EditBoxes())
            box->SetModified(false);
    } else if (outcome.Result == SaveResult::Refused) {
        SettingsChanged = true;
        Focus(outcome.Focus);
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
    Edit1->SetText(*name);
    Button6Click();
}

void TForm1::Delete1Click() {
    const int index = ComboApps->ItemIndex();
    if (index < 0)
        return;
    const std::u16string name = ComboApps->Item(index);
    if (!RemoveProject(ProjectFolder, name, DialogService))
        return;
    // Gone by the window's own hand: a later save puts it back unasked.
    const std::u16string file = ProjectFilePath(ProjectFolder, name);
    if (ProjectState && SameTextIgnoringCase(ProjectState->ProjectFile, file))
        ProjectState = ReadProjectFilesState(file);
    ComboApps->RemoveItem(index);
    ComboApps->SetItemIndex(-1);
}

void TForm1::OpenProjectFolder1Click() {
    OpenProjectFolder(ProjectFolder,
                      [this](const std::u16string& folder) { ShellService.OpenFolder(folder); });
}

void TForm1::ComboAppsChange() {
    // A save that was refused keeps the edits on screen: the chosen product
    // is not loaded over them.
    if (HasUnsavedChanges() && AskSaveChanges(DialogService, Edit1->Text()) && !SaveProject())
        return;
    LoadProject();
}

} // namespace tarvel
