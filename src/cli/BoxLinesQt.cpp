// The box's lines on Linux: Qt's layout of the text in the window's font at
// the width the box lays its text out in.
#include "cli/WhatsNewLayout.h"

#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "core/TextFiles.h"
#include "form/FormLayout.h"
#include "platform/KnownFolders.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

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

// The window's font: the Tahoma that Wine ships, at the form's size. Another font
// breaks the lines elsewhere (DejaVu Sans is about 18% wider), so there is
// no fallback: a runner without it would publish other bytes.
QFont boxFont() {
    static const std::optional<QString> family = []() -> std::optional<QString> {
        const QString file = QString::fromStdU16String(WindowFontFile());
        if (!QFile::exists(file))
            return std::nullopt;
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
        const QString tahoma = QString::fromStdU16String(std::u16string(kFormFont.Family));
        if (!families.contains(tahoma))
            return std::nullopt;
        return tahoma;
    }();
    if (!family)
        throw CommandError(
            "the What's New text is broken into lines with the window's font, Tahoma (\"" +
                Utf8(WindowFontFile()) + "\"), which is not installed: install the package " +
                Utf8(kWindowFontPackage) +
                ", or give --wrap=none to keep each paragraph on one line",
            kExitFailure);
    QFont font(*family);
    font.setPixelSize(kFormFont.PixelHeight);
    return font;
}

// Around the text of a QPlainTextEdit in the Windows style: a frame of 2 on
// each side, the 16-pixel scroll bar and the document's margin of 4.
constexpr int kBoxChrome = 2 * 2 + 16 + 2 * 4;

// The width the box's text is laid out in at the window's designed size.
int whatsNewLineWidth() {
    return LayoutRowOf(SettingField::Changes)->Geometry.Width - kBoxChrome;
}

} // namespace

std::vector<std::u16string> BoxLines(std::u16string_view text) {
    const std::vector<std::u16string> all = Paragraphs(text);
    // Empty lines break nowhere, in any font.
    if (std::all_of(all.begin(), all.end(), [](const auto& p) { return p.empty(); }))
        return ParagraphLines(text);
    ensureGuiApplication();
    const QFont font = boxFont();
    const int width = whatsNewLineWidth();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<std::u16string> lines;
    for (const std::u16string& paragraph : all) {
        const QString q = QString::fromStdU16String(paragraph);
        // Laid out as the box shows it, with its stand-ins.
        std::u16string shown = paragraph;
        for (char16_t& unit : shown)
            if (const char16_t standIn = MemoStandIn(unit))
                unit = standIn;
        QTextLayout layout(QString::fromStdU16String(shown), font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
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
