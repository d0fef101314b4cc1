// The box's lines on Linux: Qt's layout of the text in the window's font at
// the width the box lays its text out in.
#include "cli/WhatsNewLayout.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

namespace tarvel::cli {

namespace {

// Text layout needs a GUI application; one without a display is enough.
void ensureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the platform (no runtime folder, no display) are
    // not the user's business.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "tarvel";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: fonts and layouts outlive any scope
    // that could own it.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// The window's font: the Tahoma that Wine ships when present, else
// Liberation Sans, 11 pixels.
QFont boxFont() {
    static const QString family = [] {
        const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        if (QFile::exists(tahoma)) {
            const QStringList families =
                QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(tahoma));
            if (!families.isEmpty())
                return families.constFirst();
        }
        return QStringLiteral("Liberation Sans");
    }();
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

} // namespace

std::vector<std::u16string> BoxLines(std::u16string_view text) {
    ensureGuiApplication();
    const QFont font = boxFont();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<std::u16string> lines;
    for (const std::u16string& paragraph : Paragraphs(text)) {
        const QString q = QString::fromStdU16String(paragraph);
        QTextLayout layout(q, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(kWhatsNewLineWidth);
        layout.endLayout();
        if (layout.lineCount() == 0) {
            lines.push_back(paragraph);
            continue;
        }
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            lines.push_back(q.mid(line.textStart(), line.textLength()).toStdU16String());
        }
    }
    DropEmptyLast(lines);
    return lines;
}

} // namespace tarvel::cli
