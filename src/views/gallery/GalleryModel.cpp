/*
 * Serves thumbnails to a view and reads them on a thread pool. The first request for a decoration
 * moves a row from NotRead to Reading and queues a task; its image comes back as a queued call to
 * thumbnailRead, which stores the picture and tells the view to ask again. The entries are touched
 * on the model's thread only, so they need no lock. No state leads back to NotRead, so a broken
 * file is not tried again.
 */
#include "GalleryModel.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

QImage readThumbnail(const QString &file, QSize bounds)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Readers that can scale while they decode (JPEG) read only what the thumbnail needs.
    if (size.isValid() && (size.width() > bounds.width() || size.height() > bounds.height()))
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // Catches readers that gave no size, and pictures turned after scaling: with bounds of 160 x
    // 120, a 4000 x 3000 photo is decoded at 160 x 120, turned to 120 x 160 and reduced here to 90
    // x 120.
    if (!image.isNull() && (image.width() > bounds.width() || image.height() > bounds.height()))
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

GalleryModel::GalleryModel(QStringList files, QSize thumbnailSize, QPixmap waiting, QPixmap broken, QObject *parent)
    : QAbstractListModel(parent),
      m_files(std::move(files)),
      m_thumbnailSize(thumbnailSize),
      m_waiting(std::move(waiting)),
      m_broken(std::move(broken)),
      m_thumbnails(size_t(m_files.size()))
{
    setObjectName(QStringLiteral("icGallery"));
}

GalleryModel::~GalleryModel()
{
    // Drops the tasks not yet started, so the wait is just for those already running.
    m_readers.clear();
    m_readers.waitForDone();
}

int GalleryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant GalleryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return QFileInfo(m_files[row]).fileName();
    case Qt::DecorationRole: {
        const Entry &entry = m_thumbnails[size_t(row)];
        switch (entry.state) {
        case Thumbnail::NotRead: startReading(row); return m_waiting;
        case Thumbnail::Reading: return m_waiting;
        case Thumbnail::Read: return entry.picture;
        case Thumbnail::Broken: return m_broken;
        }
        return {};
    }
    default: return {};
    }
}

void GalleryModel::startReading(int row) const
{
    // Set before the task is queued, so that further requests for this row do not start a second
    // read.
    m_thumbnails[size_t(row)].state = Thumbnail::Reading;
    auto *self = const_cast<GalleryModel *>(this);
    // The task gets copies of the path and bounds, and yields a QImage because a QPixmap belongs
    // to the GUI thread.
    m_readers.start([self, row, file = m_files[row], bounds = m_thumbnailSize] {
        const QImage image = readThumbnail(file, bounds);
        // Delivered on the model's thread; the destructor waits for this task, so the model lives.
        QMetaObject::invokeMethod(
            self, [self, row, image] { self->thumbnailRead(row, image); }, Qt::QueuedConnection);
    });
}

void GalleryModel::thumbnailRead(int row, const QImage &image)
{
    Entry &entry = m_thumbnails[size_t(row)];
    entry.state = image.isNull() ? Thumbnail::Broken : Thumbnail::Read;
    entry.picture = QPixmap::fromImage(image);
    emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}
