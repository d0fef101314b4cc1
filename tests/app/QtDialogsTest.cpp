// The real dialogs behind the Dialogs interface, answered by a timer while
// they run their own event loop.
#include "FormFixture.h"

#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace tarvel::test {
namespace {

// Runs `answer` on the modal dialog as soon as it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
    // Parented to qApp so the timer outlives this function; the dialog's exec() blocks the test,
    // so the answer must come from this timer, firing every 10 ms inside the dialog's own event
    // loop.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // Null until the dialog is up, so early ticks do nothing.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped and deleted before answering, so it never answers a later dialog;
            // deleteLater because this runs inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(10);
}

// Types the name into the dialog's name box, as a user does. selectFile()
// leaves the box alone once it has the focus, which the dialog gives it at
// a moment of its own choosing.
void TypeFileName(QFileDialog* dialog, const QString& name) {
    // Looked up by object name; the ASSERT fails when the dialog has no such child, and the name
    // is not typed.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

class QtDialogsTest : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        // The window becomes the owner, which the message box test checks through parentWidget.
        Real.SetOwner(Window.get());
    }
    QtDialogs Real;
};

TEST_F(QtDialogsTest, YesNoQuestionOwnedByTheWindow) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr;
    // The locals are captured by reference; they are filled while ShowMessage is still running its
    // modal loop, so they are set when read below.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        owner = box->parentWidget();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // Clicking Yes closes the box, and that click becomes ShowMessage's answer.
        box->button(QMessageBox::Yes)->click();
    });
    const MessageAnswer answer = Real.ShowMessage(
        {u"Caption", u"Save changes?", MessageIcon::Question, MessageButtons::YesNo});
    EXPECT_EQ(answer, MessageAnswer::Yes);
    EXPECT_EQ(title, QStringLiteral("Caption"));
    EXPECT_EQ(text, QStringLiteral("Save changes?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(owner, Window.get());
}

TEST_F(QtDialogsTest, PlainMessageHasNoIconAndOneButton) {
    WhenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(Real.ShowMessage({u"T", u"Done", MessageIcon::None, MessageButtons::Ok}),
              MessageAnswer::Ok);
}

TEST_F(QtDialogsTest, OpenDialogStartsWhereToldThenWhereItLastWas) {
    Folder.write("first/app.exe", "MZ");
    Folder.write("second/other.exe", "MZ");
    QString shownIn;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        shownIn = dialog->directory().absolutePath();
        // The full path is typed, and OpenFile returns it as UTF-16.
        TypeFileName(dialog, QString::fromStdString(Folder.file("first/app.exe")));
        static_cast<QDialog*>(dialog)->accept();
    });
    OpenFileRequest request;
    request.InitialFolder = Folder.file16("first");
    EXPECT_EQ(Real.OpenFile(request), Folder.file16("first/app.exe"));
    EXPECT_EQ(shownIn, QString::fromStdString(Folder.file("first")));

    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    // A request with no folder opens where the first dialog ended, "first", and a rejected dialog
    // gives nullopt.
    EXPECT_EQ(Real.OpenFile({}), std::nullopt);
    EXPECT_EQ(shownIn, QString::fromStdString(Folder.file("first")));
}

TEST_F(QtDialogsTest, SaveDialogProposesTheNameAndNeverAsksAboutOverwriting) {
    Folder.write("update.txt", "old");
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // No overwrite question and no suffix added, so the existing update.txt is accepted as
        // typed.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        // The request names no folder, so the answer moves the dialog to the test folder before
        // typing.
        dialog->setDirectory(QString::fromStdString(Folder.path()));
        TypeFileName(dialog, QStringLiteral("update.txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    SaveFileRequest request;
    request.FileName = u"update.txt";
    EXPECT_EQ(Real.SaveFile(request), Folder.file16("update.txt"));
}

TEST_F(QtDialogsTest, InputLineGivesTheTextOrNothing) {
    WhenModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), QStringLiteral("Tarvel Updater"));
        EXPECT_EQ(input->labelText(), QStringLiteral("Enter Product Name:"));
        input->setTextValue(QStringLiteral("Sample"));
        input->accept();
    });
    // The accepted text is returned as is; below, a rejected dialog gives nullopt, not an empty
    // string.
    EXPECT_EQ(Real.InputLine({u"Tarvel Updater", u"Enter Product Name:", u""}), u"Sample");

    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(Real.InputLine({u"Tarvel Updater", u"Enter Product Name:", u""}), std::nullopt);
}

} // namespace
} // namespace tarvel::test
