#include "app/DisplayedLines.h"

#include "app/ControlText.h"
#include "app/PendingWidth.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace tarvel {

DisplayedText DisplayedLines(QPlainTextEdit* box) {
    DisplayedText result;
    QTextDocument* document = box->document();
    result.Empty = document->isEmpty();
    // A box that was placed but never shown has not yet taken its width.
    ApplyPendingWidth(box);
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Blocks outside the visible part are laid out only on demand.
        if (layout)
            layout->ensureBlockLayout(block);
        // The lines break where the stand-ins are laid out; they carry the
        // units the text holds.
        const QString text = BlockText(block);
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0) {
            result.Lines.push_back(text.toStdU16String());
            continue;
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            result.Lines.push_back(text.mid(line.textStart(), line.textLength()).toStdU16String());
        }
    }
    if (!result.Lines.empty() && result.Lines.back().empty())
        result.Lines.pop_back();
    return result;
}

} // namespace tarvel
