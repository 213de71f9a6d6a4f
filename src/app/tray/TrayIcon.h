#pragma once

#include <QObject>

class QSystemTrayIcon;

// The program's icon in the notification area. Its tip tells whether capture is on; a press of
// the left or the right button on it is passed on.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxTipLength = 127;

    explicit TrayIcon(QObject *parent = nullptr);

    // A notification area runs on the desktop: without one the icon cannot be seen.
    static bool hostAvailable();
    void show();
    void hide();
    // The tip: "Stow.it - Active" or "Stow.it - Inactive".
    void setCaptureActive(bool active);
    QString toolTip() const;

signals:
    void leftButtonDown();
    void rightButtonDown();

private:
    QSystemTrayIcon *m_icon;
};
