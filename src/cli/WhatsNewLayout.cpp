#include "cli/WhatsNewLayout.h"

#include "core/TextFiles.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <cstdlib>

namespace tarvel::cli {

namespace {

// The paragraphs as the box holds them: a break at the very end starts an
// empty last paragraph.
std::vector<std::u16string> paragraphs(std::u16string_view text) {
    std::vector<std::u16string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            out.back() += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out.emplace_back();
    }
    return out;
}

void dropEmptyLast(std::vector<std::u16string>& lines) {
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
}

// Text layout needs a GUI application; one without a display is enough.
void ensureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    for (const std::u16string& paragraph : paragraphs(text)) {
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
    dropEmptyLast(lines);
    return lines;
}

std::vector<std::u16string> ParagraphLines(std::u16string_view text) {
    std::vector<std::u16string> lines = paragraphs(text);
    dropEmptyLast(lines);
    return lines;
}

} // namespace tarvel::cli
