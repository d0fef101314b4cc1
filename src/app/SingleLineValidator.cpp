#include "app/SingleLineValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace tarvel {

namespace {

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

} // namespace

SingleLineValidator::SingleLineValidator(QLineEdit* box) : QValidator(box), Previous(box->text()) {
    // The box puts a text this validator cut as though the program had set
    // it, which clears its modified flag; the user did change it.
    connect(box, &QLineEdit::textEdited, box, [box] { box->setModified(true); });
}

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
    // The box calls this after every change, with the cursor just after
    // what was put in: the text after the cursor was there before, and the
    // inserted part starts where the old and the new text first differ.
    const int cursor = std::clamp(pos, 0, static_cast<int>(input.size()));
    const int kept = static_cast<int>(input.size()) - cursor;
    if (kept <= Previous.size() &&
        QStringView(Previous).right(kept) == QStringView(input).right(kept) &&
        std::any_of(input.begin(), input.end(), isLineBreak)) {
        const int limit = std::min(cursor, static_cast<int>(Previous.size()) - kept);
        int start = 0;
        while (start < limit && Previous[start] == input[start])
            ++start;
        const QStringView inserted = QStringView(input).mid(start, cursor - start);
        const auto cut = std::find_if(inserted.begin(), inserted.end(), isLineBreak);
        if (cut != inserted.end()) {
            const int length = static_cast<int>(cut - inserted.begin());
            input = input.left(start + length) + input.right(kept);
            pos = start + length;
        }
    }
    // Whatever else holds a break (text that was there before the box had
    // this rule) ends at its first one too.
    if (const auto first = std::find_if(input.begin(), input.end(), isLineBreak);
        first != input.end()) {
        input.truncate(static_cast<int>(first - input.begin()));
        pos = std::min(pos, static_cast<int>(input.size()));
    }
    Previous = input;
    return Acceptable;
}

} // namespace tarvel
