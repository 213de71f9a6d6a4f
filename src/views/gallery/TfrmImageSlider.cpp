/*
 * Builds the gallery as a frameless widget: a model over the folder's files, then the slider that
 * shows it. The model comes first because the slider takes it by reference, and both are children
 * of the widget, which deletes them with itself. CreateImageSlider also selects the first picture,
 * which the constructor leaves to its caller.
 */
#include "TfrmImageSlider.h"

#include "GalleryFiles.h"
#include "GalleryModel.h"
#include "ImageSlider.h"

#include "core/Texts.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Equals the strip's icon size in the slider: its cell of 108 by 84 less 12 each way.
constexpr QSize kThumbnailSize(96, 72);

// A placeholder as large as a thumbnail, so that the strip's cells, all sized alike, fit the thumbnails.
QPixmap themed(const char *name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    QPixmap placeholder(kThumbnailSize);
    placeholder.fill(Qt::transparent);
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
    QPainter painter(&placeholder);
    // The margins leave an area of 48 by 36 in the middle of the 96 by 72 pixmap.
    icon.paint(&painter, QRect(QPoint(), kThumbnailSize).adjusted(24, 18, -24, -18));
    return placeholder;
}

} // namespace

TfrmImageSlider::TfrmImageSlider(const QString &workingFolder, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmImageSlider"));
    setAccessibleName(TranslateText(QStringLiteral("Images")));
    // Closing destroys the widget, so a pointer from CreateImageSlider is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    icGallery = new GalleryModel(GalleryFiles(workingFolder), kThumbnailSize,
                                 themed("image-loading", QStyle::SP_FileIcon, style()),
                                 themed("image-missing", QStyle::SP_MessageBoxWarning, style()), this);
    isGallery = new ImageSlider(*icGallery, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(isGallery);
}

TfrmImageSlider *CreateImageSlider(const QString &workingFolder, QWidget *parent)
{
    auto *gallery = new TfrmImageSlider(workingFolder, parent);
    gallery->isGallery->setCurrentIndex(0);
    return gallery;
}
