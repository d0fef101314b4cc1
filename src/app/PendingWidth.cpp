#include "app/PendingWidth.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>

namespace tarvel {

void ApplyPendingWidth(QPlainTextEdit* box) {
    // The box places its viewport on its own resize; the viewport's resize
    // is what lays the text out. As when shown, each is given once.
    for (QWidget* widget : {static_cast<QWidget*>(box), box->viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

} // namespace tarvel
