#include "app/ControlText.h"

#include "core/TextFiles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace tarvel {

namespace {

// The character-format property of a stand-in that holds the unit it shows.
constexpr int kStoodInFor = QTextFormat::UserProperty + 1;

struct StandIn {
    int Position;
    char16_t Unit;
};

// The box keeps paragraphs apart with '\n'. With `standIns`, the units the
// box would take for breaks become their stand-ins, noted there; each
// position of the result is then one position of the box's document.
QString toParagraphs(std::u16string_view text, std::vector<StandIn>* standIns = nullptr) {
    std::u16string paragraphs;
    paragraphs.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            paragraphs += u'\n';
        } else if (const char16_t shown = MemoStandIn(text[i]); shown && standIns) {
            standIns->push_back({static_cast<int>(paragraphs.size()), text[i]});
            paragraphs += shown;
        } else {
            paragraphs += text[i];
        }
    }
    return QString::fromStdU16String(paragraphs);
}

// The paragraphs as stored, joined with '\n'; unlike toPlainText() this
// keeps no-break spaces as they are.
QString paragraphText(const QPlainTextEdit* box) {
    QString text;
    const QTextDocument* document = box->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += u'\n';
        text += BlockText(block);
    }
    return text;
}

// Marks each stand-in with the unit it shows. Out of the undo history: an
// undo must not turn a stand-in into the text it stands for.
void markStandIns(QPlainTextEdit* box, const std::vector<StandIn>& standIns) {
    QTextDocument* document = box->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const StandIn& standIn : standIns) {
        cursor.setPosition(standIn.Position);
        cursor.setPosition(standIn.Position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(kStoodInFor, static_cast<int>(standIn.Unit));
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

} // namespace

QString BlockText(const QTextBlock& block) {
    QString text = block.text();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QVariant unit = fragment.charFormat().property(kStoodInFor);
        if (!unit.isValid())
            continue;
        // Text typed next to a stand-in takes its format; only the
        // stand-ins themselves go back.
        const QChar original(static_cast<char16_t>(unit.toInt()));
        const QChar shown(MemoStandIn(original.unicode()));
        const int start = fragment.position() - block.position();
        const int end = start + fragment.length();
        for (int i = start; i < end && i < text.size(); ++i)
            if (text[i] == shown)
                text[i] = original;
    }
    return text;
}

void SetEditText(QLineEdit* box, std::u16string_view text) {
    const QString wanted = QString::fromStdU16String(std::u16string(text));
    if (box->text() == wanted)
        return;
    box->setText(wanted);
}

std::u16string EditText(const QLineEdit* box) {
    return box->text().toStdU16String();
}

void SetMemoText(QPlainTextEdit* box, std::u16string_view text) {
    if (paragraphText(box) == toParagraphs(text))
        return;
    std::vector<StandIn> standIns;
    box->setPlainText(toParagraphs(text, &standIns));
    if (!standIns.empty())
        markStandIns(box, standIns);
}

std::u16string MemoText(const QPlainTextEdit* box) {
    std::u16string text;
    for (QChar unit : paragraphText(box)) {
        if (unit == u'\n')
            text += u"\r\n";
        else
            text += unit.unicode();
    }
    return text;
}

} // namespace tarvel
