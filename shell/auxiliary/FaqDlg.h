// The help pages window: the program's .mht help pages, one button per page.
#pragma once

#include <QDialog>

class ControlResizer;
class HelpBrowser;

class CFaqDlg : public QDialog {
    Q_OBJECT
public:
    // Openers name the page that concerns them; the Help menu opens the default one.
    explicit CFaqDlg(QWidget* parent = nullptr, const QString& page = QStringLiteral("attention.mht"));

    const QString& page() const { return m_strPageName; }
    HelpBrowser* browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPage(const QString& page);
    void OnHomePage();

    QString m_strHelpFolder;
    QString m_strPageName;
    HelpBrowser* m_browser;
    ControlResizer* m_resizer;
    bool m_bResizeReady = false;
};
