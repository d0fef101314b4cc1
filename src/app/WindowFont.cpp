/*
 * Registers the font file named by WindowFontFile as an application font if it exists, and builds
 * the window's QFont from that file's first family at kWindowFontPixels. The family is looked up
 * only on the first call.
 */
#include "app/WindowFont.h"

#include "platform/KnownFolders.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace tarvel {

namespace {

QString LoadFamily() {
    const QString path = QString::fromStdU16String(WindowFontFile());
    if (QFile::exists(path)) {
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.constFirst();
    }
    // Reached when the file is absent, or when registering it gives no family.
    return QStringLiteral("Liberation Sans");
}

} // namespace

QFont WindowFont() {
    // Registering once is enough for the whole application.
    static const QString family = LoadFamily();
    QFont font(family);
    font.setPixelSize(kWindowFontPixels);
    return font;
}

} // namespace tarvel
