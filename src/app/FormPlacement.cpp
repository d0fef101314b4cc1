#include "app/FormPlacement.h"

#include "app/Unit1.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvel {

namespace {

// The placement the window returns to when it is neither maximized nor
// minimized, with its frame, which is what the registry keeps.
QRect restoredFrame(const TForm1& form) {
    if (!(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return form.frameGeometry();
    const QRect frame = form.frameGeometry();
    const QRect client = form.geometry();
    const QRect normal = form.normalGeometry();
    return normal.adjusted(frame.left() - client.left(), frame.top() - client.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
}

// How much wider and higher the frame is than the client area.
QSize frameExtra(const TForm1& form) {
    return form.frameGeometry().size() - form.size();
}

// move() places the frame's top-left corner; resize() sizes the client
// area, so the frame's extra is taken off.
void setLeft(TForm1& form, int left) {
    form.move(left, form.frameGeometry().top());
}

void setTop(TForm1& form, int top) {
    form.move(form.frameGeometry().left(), top);
}

void setWidth(TForm1& form, int width) {
    form.resize(width - frameExtra(form).width(), form.height());
    if (!form.isVisible())
        form.RestoredOuterSize =
            QSize(width, form.RestoredOuterSize ? form.RestoredOuterSize->height()
                                                : form.frameGeometry().height());
}

void setHeight(TForm1& form, int height) {
    form.resize(form.width(), height - frameExtra(form).height());
    if (!form.isVisible())
        form.RestoredOuterSize = QSize(form.RestoredOuterSize ? form.RestoredOuterSize->width()
                                                              : form.frameGeometry().width(),
                                       height);
}

QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

WindowPlacement PlacementOf(const TForm1& form) {
    const QRect frame = restoredFrame(form);
    WindowPlacement placement;
    placement.Maximized = form.windowState() & Qt::WindowMaximized;
    placement.Left = frame.left();
    placement.Top = frame.top();
    placement.Width = frame.width();
    placement.Height = frame.height();
    return placement;
}

void RestorePlacement(TForm1& form, const StoredPlacement& stored) {
    if (stored.Maximized) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    if (stored.Left)
        setLeft(form, *stored.Left);
    if (stored.Top)
        setTop(form, *stored.Top);
    if (stored.Width)
        setWidth(form, *stored.Width);
    if (stored.Height)
        setHeight(form, *stored.Height);
    // The window's values as they now are, restored or not.
    const QSize screen = primaryScreenSize();
    const ScreenPoint point = OntoPrimaryScreen(PlacementOf(form), screen.width(), screen.height());
    if (point.Left != PlacementOf(form).Left)
        setLeft(form, point.Left);
    if (point.Top != PlacementOf(form).Top)
        setTop(form, point.Top);
}

} // namespace tarvel
