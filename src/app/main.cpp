// Program entry: the application, its title, the one window and the event
// loop, which ends when the window is closed.
#include "app/IconFiles.h"
#include "app/MainWindow.h"
#include "app/QtDialogs.h"
#include "core/Captions.h"
#include "platform/CommandLine.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdio>

namespace {

// For the screenshot script, the start-up benchmark and the installation's
// tests: save a picture of the shown window, or only show it, and leave
// without the closing sequence (it would save the registry state of a run
// that nobody used).
// Environment variables, since the tool's command line has no options but /A.
struct ShowOnly {
    bool QuitAfterShow = false;
    QString ScreenshotFile;
};

ShowOnly ReadShowOnly() {
    ShowOnly options;
    options.ScreenshotFile = qEnvironmentVariable("TARVEL_SCREENSHOT");
    options.QuitAfterShow =
        !options.ScreenshotFile.isEmpty() || qEnvironmentVariableIsSet("TARVEL_QUIT_AFTER_SHOW");
    return options;
}

// The layout's fixed sizes were drawn for the Windows controls' metrics;
// a style named on the command line still wins.
bool StyleNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]).startsWith(QStringLiteral("-style")))
            return true;
    return false;
}

// Also named by the desktop entry, the icons and the AppStream metadata, so
// that a desktop matches the running window with its menu entry.
constexpr const char* kDesktopId = "test.tarvel_updater.ConfigTool";

QIcon ApplicationIcon() {
    return QIcon(new tarvel::IconFiles(QStringLiteral(":/icons/%1x%1.png"),
                                       {16, 22, 24, 32, 48, 64, 128, 256}));
}

// While only showing, a message box would wait for a user who is not there:
// its text goes to standard error and the box is closed, so that a start-up
// failure can be seen from outside.
void AnswerMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        const QString line = box->windowTitle() + QStringLiteral(": ") + box->text() + u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
        box->done(QMessageBox::Ok);
    }
}

} // namespace

int main(int argc, char** argv) {
    tarvel::SetCommandLineArguments(argc, argv);
    const bool styleNamed = StyleNamed(argc, argv);
    QApplication application(argc, argv);
    if (!styleNamed)
        QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setApplicationName(
        QString::fromStdU16String(std::u16string(tarvel::kApplicationTitle)));
    QApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QApplication::setWindowIcon(ApplicationIcon());
    const ShowOnly options = ReadShowOnly();
    QTimer boxes;
    if (options.QuitAfterShow) {
        boxes.callOnTimeout(&AnswerMessageBoxes);
        boxes.start(10);
    }
    tarvel::QtDialogs dialogs;
    tarvel::WindowSetup setup;
    setup.Created = [&dialogs](QWidget& created) { dialogs.SetOwner(&created); };
    tarvel::MainWindow window(dialogs, setup);
    window.show();
    if (options.QuitAfterShow) {
        QTimer::singleShot(0, &window, [&] {
            const bool saved =
                options.ScreenshotFile.isEmpty() || window.grab().save(options.ScreenshotFile);
            window.hide();
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
