#pragma once

#include <QBuffer>
#include <QMainWindow>
#include <QPointer>

class AppContext;
class ClipboardCapture;
class ItemTableModel;
class QCheckBox;
class QLabel;
class QListWidget;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTimer;

// The main window: its frame, start-up, first activation, closing and the hourly timer.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr auto kCaption = "Stow.It 2.3.2";

    // executablePath: the running program's file; its name decides the updater's branch.
    TfrmMain(AppContext &context, const QString &executablePath, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The start-up sequence. False when the program must end (the data folders cannot be had).
    bool FormCreate();
    // (Re)loads the settings document and, when reload is true or the working folder changed,
    // the item table and what derives from it.
    void LoadWorkingData(bool reload);
    // The desktop session ends: close without asking.
    void EndSession();
    // The hourly check for a new day; true when the day changed.
    bool Timer3Timer();
    bool isUpdater() const { return m_isUpdater; }

    // Fields shared with the features built on this window.
    quintptr hk1 = 0;
    bool VersionChecked = false;
    int UpdateRetries = 0;
    int fCurrentSelectedRow = -1;
    QPointer<QWidget> frmCal, frmWiz, frmSB, frmEmailer, frmImageSlider;
    QByteArray OriginalLayout;
    bool UpdateHKMenu = false;
    int fCurrentDay = 0;
    bool fCloseForUpdate = false;
    bool firstTimeActivate = true;

signals:
    // The date changed: relative date groups move on by a day.
    void dayChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void applyLayoutSetting();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void showLastCopied(const QString &caption, qint32 contentType);
    void FocusFirstRecord();
    void focusCurrentItem();
    void Timer2Timer();

    AppContext &m_context;
    const QString m_executableFolder;
    const bool m_isUpdater;
    ItemTableModel *m_model = nullptr;
    ClipboardCapture *m_capture = nullptr;

    QWidget *dxRibbon1 = nullptr;
    QCheckBox *cbActive = nullptr;
    QLabel *cxLabel1 = nullptr;
    QListWidget *lvSelected = nullptr;
    QWidget *dxNavBar1 = nullptr;
    QSplitter *cxSplitter1 = nullptr;
    QWidget *pnlGrid = nullptr;
    QStackedWidget *cxGrid1 = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    QWidget *pnlPreview = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
};
