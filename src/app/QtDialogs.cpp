/*
 * Runs each modal interaction as a Qt dialog built on the stack and run with exec(). Each dialog
 * is parented to the owner window held in a QPointer, so a dialog opened before SetOwner, or after
 * the owner is destroyed, has no parent. Answers come back in the form's own terms: a message box
 * gives Ok, Yes or No, and each file or text dialog returns nullopt when cancelled. The open
 * dialog remembers the folder of the last chosen file and starts there unless a request names a
 * folder.
 */
#include "app/QtDialogs.h"

#include "core/Captions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace tarvel {

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// None falls out of the switch to NoIcon, and so does any value outside the enumeration.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Only a Yes/No request gets two buttons; every other button set shows a single Ok, and its answer
// is Ok however the box was closed.
MessageAnswer QtDialogs::ShowMessage(const MessageRequest& request) {
    const bool yesNo = request.Buttons == MessageButtons::YesNo;
    QMessageBox box(ToQtIcon(request.Icon), Q(request.Caption), Q(request.Text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, Owner.data());
    const int answer = box.exec();
    if (!yesNo)
        return MessageAnswer::Ok;
    // With Yes and No, anything but Yes counts as No, closing the box included.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::u16string> QtDialogs::OpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(Owner.data());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A folder given in the request also becomes the remembered one, so a later request without a
    // folder starts there as well.
    if (!request.InitialFolder.empty())
        OpenFolder = Q(request.InitialFolder);
    if (!OpenFolder.isEmpty())
        dialog.setDirectory(OpenFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Remembered for the next open: after choosing /home/a/b.exe, the next dialog starts in
    // /home/a.
    OpenFolder = QFileInfo(chosen).absolutePath();
    return chosen.toStdU16String();
}

std::optional<std::u16string> QtDialogs::SaveFile(const SaveFileRequest& request) {
    QFileDialog dialog(Owner.data());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller decides about an existing file; a name without extension
    // is used as typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    dialog.selectFile(Q(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdU16String();
}

std::optional<std::u16string> QtDialogs::InputLine(const InputRequest& request) {
    bool accepted = false;
    const QString text = QInputDialog::getText(Owner.data(), Q(request.Caption), Q(request.Prompt),
                                               QLineEdit::Normal, Q(request.Initial), &accepted);
    // A cancelled input is nullopt, which stays distinct from an accepted empty line.
    if (!accepted)
        return std::nullopt;
    return text.toStdU16String();
}

std::u16string QtDialogs::WindowCaption() const {
    // Without an owner, or once the owner is gone and the QPointer reads null, the application
    // title serves as the caption.
    return Owner ? Owner->windowTitle().toStdU16String() : ApplicationTitle();
}

std::u16string QtDialogs::ApplicationTitle() const {
    return std::u16string(kApplicationTitle);
}

} // namespace tarvel
