// The window's size and place: the centred opening and the outer size
// restored before the frame existed.
#include "app/Unit1.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvel {

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyRestoredOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Under X11 the frame's extents arrive after the window is mapped, with
    // the move that the window manager's reparenting causes.
    ApplyRestoredOuterSize();
}

// A stored size is the outer size, but resize() sizes the client area: the
// frame's share comes off once it is known, and only once, or every start
// would grow the window by the frame again. Where no frame is ever drawn the
// two sizes are the same and the first application stands.
void TForm1::ApplyRestoredOuterSize() {
    if (!RestoredOuterSize || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - size();
    RestoredClientSize = *RestoredOuterSize - frame;
    resize(RestoredClientSize);
    if (!frame.isNull())
        RestoredOuterSize.reset();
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
