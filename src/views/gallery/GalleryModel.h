#pragma once

#include <QAbstractListModel>
#include <QPixmap>
#include <QThreadPool>

#include <vector>

// The gallery's pictures (`icGallery`): one row per file, its name as tool tip and accessible
// text and its thumbnail as decoration. A thumbnail is read the first time a view asks for it, on threads of the model's
// own, so that thousands of pictures cost nothing until they are seen; meanwhile the row shows
// the waiting picture, and a file that cannot be read shows the broken one.
class GalleryModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Thumbnail { NotRead, Reading, Read, Broken };

    GalleryModel(QStringList files, QSize thumbnailSize, QPixmap waiting, QPixmap broken, QObject *parent = nullptr);
    // Waits for the thumbnails being read.
    ~GalleryModel() override;

    QString file(int row) const { return m_files.value(row); }
    Thumbnail thumbnail(int row) const { return m_thumbnails[size_t(row)].state; }
    const QPixmap &brokenPicture() const { return m_broken; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Entry
    {
        Thumbnail state = Thumbnail::NotRead;
        QPixmap picture;
    };

    void startReading(int row) const;
    void thumbnailRead(int row, const QImage &image);

    const QStringList m_files;
    const QSize m_thumbnailSize;
    const QPixmap m_waiting;
    const QPixmap m_broken;
    mutable std::vector<Entry> m_thumbnails;
    mutable QThreadPool m_readers;
};
