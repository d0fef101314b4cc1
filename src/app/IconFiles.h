// The window's icon from its PNG files, one a size, each read when a size
// is first asked for: a platform that shows no window icons (offscreen,
// Wayland) reads none, and none is probed for its format.
#pragma once

#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

namespace tarvel {

class IconFiles : public QIconEngine {
  public:
    // `pattern` holds %1 for the size, as in ":/icons/%1x%1.png".
    IconFiles(QString pattern, QList<int> sizes);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

  private:
    // The smallest file at least as large as asked, else the largest.
    int BestSize(const QSize& size) const;

    QString Pattern;
    QList<int> Sizes;
    QMap<int, QPixmap> Read;
};

} // namespace tarvel
