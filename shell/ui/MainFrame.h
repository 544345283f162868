// The main window: full-screen launcher with menu, toolbar, status bar and the background view.
#pragma once

#include "CommandTable.h"

#include <QMainWindow>

class QAction;
class CQMKView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(qmk::CommandTable commands, QWidget* parent = nullptr);

    CQMKView* view() const { return m_view; }
    // The action of a command id (menu or toolbar), or null.
    QAction* action(int id) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildStatusBar();
    void buildDocumentShortcuts();
    void run(int id);

    qmk::CommandTable m_commands;
    std::map<int, QAction*> m_actions;
    CQMKView* m_view = nullptr;
};
