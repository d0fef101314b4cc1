// The window's size and place: the centred opening, the placement the form
// restores, and the outer size restored before the frame existed.
#include "app/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvel {

namespace {

// How much wider and higher the frame is than the client area.
QSize frameExtra(const QWidget& window) {
    return window.frameGeometry().size() - window.size();
}

} // namespace

// The placement the window returns to when it is neither maximized nor
// minimized, with its frame, which is what the registry keeps.
WindowPlacement MainWindow::Placement() const {
    QRect frame = frameGeometry();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        const QRect client = geometry();
        frame = normalGeometry().adjusted(frame.left() - client.left(), frame.top() - client.top(),
                                          frame.right() - client.right(),
                                          frame.bottom() - client.bottom());
    }
    WindowPlacement placement;
    placement.Maximized = windowState() & Qt::WindowMaximized;
    placement.Left = frame.left();
    placement.Top = frame.top();
    placement.Width = frame.width();
    placement.Height = frame.height();
    return placement;
}

void MainWindow::Maximize() {
    setWindowState(windowState() | Qt::WindowMaximized);
}

// move() places the frame's top-left corner; resize() sizes the client
// area, so the frame's extra is taken off.
void MainWindow::SetLeft(int left) {
    move(left, frameGeometry().top());
}

void MainWindow::SetTop(int top) {
    move(frameGeometry().left(), top);
}

void MainWindow::SetWidth(int width) {
    resize(width - frameExtra(*this).width(), height());
    if (!isVisible()) {
        RestoredOuterSize = QSize(width, RestoredOuterSize ? RestoredOuterSize->height()
                                                           : frameGeometry().height());
        LayOutHidden();
    }
}

void MainWindow::SetHeight(int height) {
    resize(width(), height - frameExtra(*this).height());
    if (!isVisible()) {
        RestoredOuterSize =
            QSize(RestoredOuterSize ? RestoredOuterSize->width() : frameGeometry().width(), height);
        LayOutHidden();
    }
}

// A hidden window is resized without an event: its controls are placed now,
// so that the project loaded next is laid out at the size it is shown with.
void MainWindow::LayOutHidden() {
    LayOutControls();
    ApplyBoxWidths();
}

Size MainWindow::PrimaryScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Size{screen->geometry().width(), screen->geometry().height()} : Size{};
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyRestoredOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Under X11 the frame's extents arrive after the window is mapped, with
    // the move that the window manager's reparenting causes.
    ApplyRestoredOuterSize();
}

// A stored size is the outer size, but resize() sizes the client area: the
// frame's share comes off once it is known, and only once, or every start
// would grow the window by the frame again. Where no frame is ever drawn the
// two sizes are the same and the first application stands. Once the frame
// is known the form checks the restored place against the screen again.
void MainWindow::ApplyRestoredOuterSize() {
    if (!isVisible())
        return;
    const QSize frame = frameGeometry().size() - size();
    if (RestoredOuterSize) {
        RestoredClientSize = *RestoredOuterSize - frame;
        resize(RestoredClientSize);
        if (!frame.isNull())
            RestoredOuterSize.reset();
    }
    if (!frame.isNull() && !FrameSeen) {
        FrameSeen = true;
        Form.FrameKnown();
    }
}

void MainWindow::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer = frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    move(outer.topLeft());
}

} // namespace tarvel
