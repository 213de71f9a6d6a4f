#pragma once

#include <QImage>
#include <QWidget>

// A picture shown whole: scaled down to fit (never up), centred, on a transparent ground. It
// takes no input.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // False, with nothing shown, when the file is not a picture Qt can read.
    bool load(const QString &path);
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Where the picture is drawn now.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
