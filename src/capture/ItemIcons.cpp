#include "ItemIcons.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "files/StorageError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSize = ContentTypeIcons::kSize;

// From the last dot of the name on, exactly as written; empty without a dot.
QString extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.mid(dot) : QString();
}

// Matched exactly as written: "photo.PNG" gets the icon of its type, not a thumbnail.
bool hasPictureExtension(const QString &path)
{
    static const QStringList extensions{".jpg", ".bmp", ".gif", ".jpeg", ".png", ".ico", ".wmf", ".emf"};
    return extensions.contains(extensionOf(path));
}

bool hasPalette(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

// The picture at 24 x 24; null when it cannot be read. The reader scales while decoding where
// the format allows, and refuses pictures too large to hold. Its scaling of a picture with a
// palette blends palette indexes rather than colours (a one-colour 1-bit PNG came out black or
// checkered), so such a picture is made true colour first, shrunk roughly before when large.
QImage scaledPicture(const QString &path)
{
    QImageReader reader(path);
    if (!hasPalette(reader.imageFormat())) {
        reader.setScaledSize(QSize(kSize, kSize));
        return reader.read();
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    constexpr int kRough = 8 * kSize;
    if (picture.width() > kRough || picture.height() > kRough)
        picture = picture.scaled(std::min(picture.width(), kRough), std::min(picture.height(), kRough));
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture stretched into a transparent 24 x 24 image; null when it cannot be read.
QImage thumbnail(const QString &path)
{
    const QImage picture = scaledPicture(path);
    if (picture.isNull())
        return {};
    QImage out(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QRect(0, 0, kSize, kSize), picture);
    return out;
}

// The icon theme's picture of a MIME type, its generic one as fallback; null without either.
QImage typeIcon(const QMimeType &type)
{
    // Icons are drawn through the GUI application; without one there is no theme to ask.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !type.isValid())
        return {};
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon.isNull() ? QImage() : icon.pixmap(kSize, kSize).toImage();
}

QImage iconByExtension(const QString &path)
{
    const QString probe = QStringLiteral("x") + extensionOf(path);
    return typeIcon(QMimeDatabase().mimeTypeForFile(probe, QMimeDatabase::MatchExtension));
}

QImage iconFor(const QString &path)
{
    if (!QFileInfo::exists(path))
        return iconByExtension(path);
    if (hasPictureExtension(path))
        return thumbnail(path);
    const QImage own = typeIcon(QMimeDatabase().mimeTypeForFile(path));
    return own.isNull() ? iconByExtension(path) : own;
}

} // namespace

qint32 ResolveIcon(AppContext &context, const QString &path)
{
    const QImage icon = path.isEmpty() ? QImage() : iconFor(path);
    if (icon.isNull())
        return ContentCode::GenericFile;
    const qint32 index = context.icons.append(icon);
    try {
        context.icons.save(context.folders.iconsFile());
    } catch (const StorageError &) {
        // A cache: the list in memory is right and the next capture writes it again.
    }
    return index;
}
