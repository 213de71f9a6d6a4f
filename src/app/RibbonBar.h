#pragma once

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;

// The line above the grid: the program's title row with the application button (it opens the
// main menu) and, 38 pixels from the top, the status
// label on the left and the capture switch 80 pixels from the right edge.
class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kControlsTop = 38;
    static constexpr int kSwitchFromRight = 80;

    explicit RibbonBar(QWidget *parent = nullptr);
    QCheckBox *captureSwitch() const { return m_switch; }
    QLabel *statusLabel() const { return m_status; }
    QAbstractButton *applicationButton() const { return m_applicationButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCheckBox *m_switch;
    QLabel *m_status;
    QAbstractButton *m_applicationButton;
};
