#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

// The line above the grid: the program's title row and, 38 pixels from the top, the status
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
    // The application button at the right of the title row; its menu holds the program's commands.
    QToolButton *applicationButton() const { return m_menuButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCheckBox *m_switch;
    QLabel *m_status;
    QToolButton *m_menuButton;
};
