/*
 * Serves an icon from PNG files, one per size, named by filling the pattern. The sizes are sorted
 * so that BestSize picks a file, and pixmap reads that file once into Read. It then scales the
 * file to the requested size when the two differ.
 */
#include "app/IconFiles.h"

#include <QPainter>

#include <algorithm>

namespace tarvel {

IconFiles::IconFiles(QString pattern, QList<int> sizes)
    : Pattern(std::move(pattern)), Sizes(std::move(sizes)) {
    // BestSize relies on ascending order to return the smallest fit first.
    std::sort(Sizes.begin(), Sizes.end());
}

int IconFiles::BestSize(const QSize& size) const {
    const int wanted = std::max(size.width(), size.height());
    for (int available : Sizes)
        if (available >= wanted)
            return available;
    // With sizes {16, 32, 48}, a request of 20x24 gives 32, and 64x64 gives 48.
    return Sizes.isEmpty() ? 0 : Sizes.last();
}

QPixmap IconFiles::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const int best = BestSize(size);
    if (best == 0)
        return {};
    auto found = Read.find(best);
    if (found == Read.end())
        found = Read.insert(best, QPixmap(Pattern.arg(best), "PNG"));
    const QPixmap& file = found.value();
    if (file.isNull() || file.size() == size)
        return file;
    return file.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QSize IconFiles::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int best = BestSize(size);
    return QSize(best, best).boundedTo(size);
}

void IconFiles::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QList<QSize> IconFiles::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (int size : Sizes)
        sizes.append(QSize(size, size));
    return sizes;
}

QIconEngine* IconFiles::clone() const {
    return new IconFiles(*this);
}

QString IconFiles::key() const {
    return QStringLiteral("TarvelIconFiles");
}

} // namespace tarvel
