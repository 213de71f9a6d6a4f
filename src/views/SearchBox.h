#pragma once

#include <QLineEdit>

// The search box `beFilter`: a text box with two buttons, 0 "Search" (the default) and 1
// "Clear". Enter presses button 0, Escape button 1.
class SearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent = nullptr);

    QAction *button(int index) const { return index == 0 ? m_search : m_clear; }

signals:
    void buttonClicked(int index);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QAction *m_search;
    QAction *m_clear;
};
