#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

// Makes office documents into PDF with a LibreOffice found on the PATH ("soffice" or
// "libreoffice"), without a window and without waiting: the converter runs as a process of its
// own, gets its arguments as a list (no shell) and a profile of its own, so that a LibreOffice the
// user has open is not disturbed. One conversion at a time: starting another, cancelling or
// destroying the converter kills the one running, whose result then never arrives.
class OfficeConverter : public QObject
{
    Q_OBJECT
public:
    explicit OfficeConverter(QObject *parent = nullptr);
    ~OfficeConverter() override;

    // Starts making document into a PDF in outputFolder, killed after timeoutMs. False when
    // there is no converter.
    bool start(const QString &document, const QString &outputFolder, int timeoutMs);
    void cancel();

signals:
    // The PDF's path, empty when the conversion failed.
    void finished(const QString &pdf);

private:
    void processEnded();

    QProcess m_process;
    QTimer m_timeout;
    QString m_pdf;
};
