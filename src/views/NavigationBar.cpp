/*
 * Builds a scrolling side bar of three groups whose captions fold and unfold them. Each link is a
 * QAction made by NavigationBar::link and shown by a button in its group. The button takes its
 * text, icon and enabled state from the action, so a change to the action reaches the button by
 * itself. The actions are also kept in members named like their object names.
 */
#include "NavigationBar.h"

#include "FocusFrame.h"

#include "core/Texts.h"

#include <QAction>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts Segoe UI first and keeps the font's own family as the fallback where that one is not
// installed. The argument is a copy, so the caller's font does not change.
QFont navigationFont(QFont font)
{
    font.setFamilies({QStringLiteral("Segoe UI"), font.family()});
    font.setPointSize(10);
    return font;
}

} // namespace

// Sets up a caption button above m_content. Links, separators and widgets go into m_layout inside
// m_content, so hiding that one widget folds the whole group.
NavBarGroup::NavBarGroup(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent),
      m_content(new QWidget(this)),
      m_layout(new QVBoxLayout(m_content))
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QToolButton(this);
    header->setObjectName(name + QStringLiteral("Caption"));
    header->setText(TranslateText(caption));
    header->setCheckable(true);
    // The header starts checked to agree with the content, which starts out shown. The toggled
    // signal is connected only afterwards, so this call does not set it off.
    header->setChecked(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = navigationFont(font());
    bold.setBold(true);
    header->setFont(bold);
    connect(header, &QToolButton::toggled, m_content, &QWidget::setVisible);
    column->addWidget(header);
    m_layout->setContentsMargins(6, 4, 4, 6);
    m_layout->setSpacing(1);
    column->addWidget(m_content);
}

namespace {

// A link that shows when the keyboard focus is on it.
class LinkButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The button is painted first so that the focus frame lies on top of it.
        QToolButton::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            DrawFocusFrame(painter, *this, rect(), false);
        }
    }
};

} // namespace

void NavBarGroup::addLink(QAction *link)
{
    auto *button = new LinkButton(m_content);
    // From here on the button mirrors the action and triggers it when clicked.
    button->setDefaultAction(link);
    // The action must already have its object name, or the button's would be just the suffix. For
    // dxNavBar1Delete the button becomes dxNavBar1DeleteButton.
    button->setObjectName(link->objectName() + QStringLiteral("Button"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFont(navigationFont(font()));
    button->setIconSize(QSize(16, 16));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->addWidget(button);
    m_links.append(link);
}

void NavBarGroup::addSeparator()
{
    auto *line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
}

// Takes the widget over: as a child of m_content it folds with the group and is deleted with it.
void NavBarGroup::addWidget(QWidget *widget)
{
    widget->setParent(m_content);
    m_layout->addWidget(widget);
}

NavigationBar::NavigationBar(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dxNavBar1"));
    // The content follows the width of the bar, which is why the horizontal scroll bar can be
    // switched off. Height beyond the bar is scrolled vertically.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    dxNavBar1Group3 = new NavBarGroup(QStringLiteral("dxNavBar1Group3"), QStringLiteral("Search"), content);
    dxNavBar1Group1 = new NavBarGroup(QStringLiteral("dxNavBar1Group1"), QStringLiteral("Actions"), content);
    dxNavBar1Group2 = new NavBarGroup(QStringLiteral("dxNavBar1Group2"), QStringLiteral("Views"), content);
    // The order of this list, not the numbers in the names, decides the order on screen: Search,
    // Actions, Views.
    for (NavBarGroup *group : {dxNavBar1Group3, dxNavBar1Group1, dxNavBar1Group2})
        column->addWidget(group);
    // Takes up spare height below the groups, so that they stay together at the top when some are
    // folded.
    column->addStretch();
    setWidget(content);

    // The style's standard icon stands in when the desktop's icon theme has none of that name.
    const auto theme = [this](const char *name, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(name), style()->standardIcon(fallback));
    };
    NavBarGroup *actions = dxNavBar1Group1;
    dxNavBar1CopyClipboard =
        link(actions, "dxNavBar1CopyClipboard", "Copy To Clipboard", theme("edit-copy", QStyle::SP_FileLinkIcon));
    dxNavBar1Delete = link(actions, "dxNavBar1Delete", "Delete Selected", theme("edit-delete", QStyle::SP_TrashIcon));
    dxNavBar1OpenEdit =
        link(actions, "dxNavBar1OpenEdit", "Open/Edit", theme("document-open", QStyle::SP_DialogOpenButton));
    actions->addSeparator();
    dxNavBar1AddText = link(actions, "dxNavBar1AddText", "Add Text Item", theme("document-new", QStyle::SP_FileIcon));
    dxNavBar1AddImage =
        link(actions, "dxNavBar1AddImage", "Add Image Item", theme("insert-image", QStyle::SP_FileIcon));
    dxNavBar1SaveItem =
        link(actions, "dxNavBar1SaveItem", "Save Item As...", theme("document-save-as", QStyle::SP_DialogSaveButton));
    dxNavBar1Detach =
        link(actions, "dxNavBar1Detach", "Detach Preview", theme("window-new", QStyle::SP_TitleBarNormalButton));

    NavBarGroup *views = dxNavBar1Group2;
    dxNavBar1Default =
        link(views, "dxNavBar1Default", "Default", theme("view-list-icons", QStyle::SP_FileDialogListView));
    dxNavBar1Logbook =
        link(views, "dxNavBar1Logbook", "Logbook", theme("x-office-calendar", QStyle::SP_FileDialogInfoView));
    dxNavBar1Wizard = link(views, "dxNavBar1Wizard", "Wizard", theme("help-about", QStyle::SP_MessageBoxInformation));
    dxNavBar1Research =
        link(views, "dxNavBar1Research", "Research", theme("view-list-details", QStyle::SP_FileDialogDetailedView));
    dxNavBar1Images = link(views, "dxNavBar1Images", "Images", theme("image-x-generic", QStyle::SP_DirIcon));
    views->addSeparator();
    dxNavBar1SaveLayout =
        link(views, "dxNavBar1SaveLayout", "Save Layout", theme("document-save", QStyle::SP_DialogSaveButton));
    dxNavBar1DefaultLayout =
        link(views, "dxNavBar1DefaultLayout", "Default Layout", theme("edit-undo", QStyle::SP_DialogResetButton));
    dxNavBar1ExporToExcel =
        link(views, "dxNavBar1ExporToExcel", "Export to Excel", theme("x-office-spreadsheet", QStyle::SP_FileIcon));
}

// The action belongs to the bar, not to the group or the button, and lives as long as the bar
// does. Its name is set before addLink, which derives the button's name from it. The caption is
// passed untranslated and is translated here.
QAction *NavigationBar::link(NavBarGroup *group, const QString &name, const QString &caption, const QIcon &icon)
{
    auto *action = new QAction(icon, TranslateText(caption), this);
    action->setObjectName(name);
    group->addLink(action);
    return action;
}
