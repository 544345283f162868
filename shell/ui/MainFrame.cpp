// The main window: full-screen launcher with menu, toolbar, status bar and the background view.
#include "MainFrame.h"

#include "FileDialogs.h"
#include "MenuTable.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "ProgramInfo.h"
#include "QMKView.h"
#include "Settings.h"
#include "WidgetIds.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

using qmk::Q;

// Toolbar pictures: the desktop style's own icons, one per toolbar command.
QIcon ToolbarIcon(int id)
{
    using namespace qmk::menu;
    QStyle* style = QApplication::style();
    switch (id) {
    case GradesAndSubjects: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case StudentList: return style->standardIcon(QStyle::SP_DirHomeIcon);
    case EnterAnswerKey: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case CameraGrading: return style->standardIcon(QStyle::SP_MediaPlay);
    case ReportExport: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case AnswerSheetWorkbook: return style->standardIcon(QStyle::SP_FileIcon);
    default: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

} // namespace

CMainFrame::CMainFrame(qmk::CommandTable commands, QWidget* parent)
    : QMainWindow(parent), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(Q(qmk::kProgramName) + Q(qmk::kProgramVersion));
    // A launcher that fills the screen and is never maximized or restored.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    qmk::FillAvailableArea(*this);

    m_view = new CQMKView(this);
    setCentralWidget(m_view);
    buildMenu();
    buildToolBar();
    buildStatusBar();
    buildDocumentShortcuts();
    qmk::SetBackgroundRepaintHook([this] { m_view->update(); });
}

QAction* CMainFrame::action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::buildMenu()
{
    for (const auto& popup : qmk::menu::MainMenu()) {
        QMenu* menu = menuBar()->addMenu(Q(popup.title));
        for (const auto& item : popup.items) {
            if (item.id == qmk::menu::kSeparator) {
                menu->addSeparator();
                continue;
            }
            // "年级科目(&S)\tCtrl+S": the key after the tab runs the command, and the menu shows it.
            const QStringList textAndKey = Q(item.text).split(QLatin1Char('\t'));
            QAction* action = menu->addAction(textAndKey.front());
            if (textAndKey.size() > 1)
                action->setShortcut(QKeySequence::fromString(textAndKey.back(), QKeySequence::PortableText));
            qmk::WithId(action, item.id);
            const auto prompt = qmk::menu::PromptOf(item.id);
            action->setStatusTip(Q(prompt.statusTip));
            action->setToolTip(prompt.toolTip.empty() ? action->text() : Q(prompt.toolTip));
            action->setIcon(ToolbarIcon(item.id));
            action->setIconVisibleInMenu(false);
            // Commands whose window is not part of this build stay visible but disabled.
            action->setEnabled(m_commands.contains(item.id));
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { run(id); });
            m_actions[item.id] = action;
        }
    }
}

void CMainFrame::buildToolBar()
{
    QToolBar* toolBar = addToolBar(QStringLiteral("toolbar"));
    qmk::WithId(toolBar, 128);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const int id : qmk::menu::ToolbarCommands())
        toolBar->addAction(action(id));
}

void CMainFrame::buildStatusBar()
{
    const std::string address = qmk::SettingsFile().readString(
        qmk::settings::SupportAddress.section, qmk::settings::SupportAddress.key,
        qmk::settings::kDefaultSupportAddress, 200);
    statusBar()->addPermanentWidget(
        new QLabel(QStringLiteral("软件使用中有任何疑问建议或者需要技术支持，请访问：") + Q(address)));
    // The lock-key panes are shown unlit: their state cannot be read portably.
    for (const char* indicator : {"大写", "数字", "滚动"}) {
        auto* label = new QLabel(QString::fromUtf8(indicator));
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::buildDocumentShortcuts()
{
    // The document is empty: new does nothing visible and open only picks a file. Ctrl+S belongs to the
    // grade settings, as their menu item shows, not to saving the empty document.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this, [] {});
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this,
                  [this] { qmk::ChooseOpenFile(this, {}, {}, QStringLiteral("*.*")); });
}

void CMainFrame::run(int id)
{
    const auto it = m_commands.find(id);
    if (it != m_commands.end())
        it->second(this);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (qmk::ConfirmOkCancel(this, QStringLiteral("您真的要退出吗？")))
        event->accept();
    else
        event->ignore();
}
