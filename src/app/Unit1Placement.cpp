// The window's size and place: the smallest size, the centred opening and
// the outer size restored before the frame existed.
#include "app/Unit1.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvel {

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateMinimumSize();
    // A restored outer size could only be applied to the client area while
    // the frame did not exist; now the frame's share is known.
    if (RestoredOuterSize) {
        const QSize frame = frameGeometry().size() - size();
        resize(*RestoredOuterSize - frame);
        RestoredOuterSize.reset();
    }
}

void TForm1::UpdateMinimumSize() {
    // The limit is on the outer size; where the platform draws no frame the
    // two are the same.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(kMinimumOuterSize - frame);
}

void TForm1::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer = frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    move(outer.topLeft());
}

} // namespace tarvel
