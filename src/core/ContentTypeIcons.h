#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The content-type image list: index = ContentType. Seven built-in 24 x 24 images, then every
// file-type icon and picture thumbnail met later, cached in Icons.stm.
class ContentTypeIcons
{
public:
    static constexpr int kSize = 24;
    static constexpr int kBuiltInCount = 7;

    ContentTypeIcons();

    static QList<QImage> builtInImages();

    int count() const { return int(m_images.size()); }
    // A null image for an index outside the list.
    QImage image(qint32 contentType) const;
    const QList<QImage> &images() const { return m_images; }
    // Appends an image (scaled into 24 x 24) and returns its index.
    int append(const QImage &image);
    void resetToBuiltIn() { m_images = builtInImages(); }

    // Replaces the list with the file's images. Throws StorageError on a damaged file; the list
    // is unchanged then.
    void load(const QString &path);
    // Writes the list atomically. Throws StorageError.
    void save(const QString &path) const;

private:
    QList<QImage> m_images;
};
