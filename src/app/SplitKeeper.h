#pragma once

#include <QObject>

class QSplitter;

// Holds the first pane of a two-pane splitter (the grid) at the size wanted for it, as far as the
// splitter leaves both panes their least extent; the second pane (the preview) takes the rest.
// A splitter made smaller takes from the first pane only what the second needs, and made larger
// again gives it back. Moving the handle by hand sets the size wanted.
class SplitKeeper : public QObject
{
public:
    SplitKeeper(QSplitter *splitter, int leastExtent);

    // A size below 0: none wanted, the splitter sizes its panes as it likes.
    void setWanted(int size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QSplitter *m_splitter;
    int m_leastExtent;
    int m_wanted = -1;
};
