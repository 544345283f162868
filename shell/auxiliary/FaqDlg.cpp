// The help pages window: the program's .mht help pages, one button per page.
#include "FaqDlg.h"

#include "ControlResizer.h"
#include "DialogButtons.h"
#include "HelpBrowser.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "ShellOpen.h"
#include "WidgetIds.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

struct PageButton {
    int id;
    const char* text;
    const char* page; // nullptr: the web home page
    QRect rect;
};

// Controls are placed by hand: proportional resizing scales each from its first rectangle.
const PageButton kPageButtons[] = {
    {1167, "注意事项（重要）", "attention.mht", {632, 34, 136, 30}},
    {1168, "学生信息格式", "student.mht", {632, 72, 136, 30}},
    {1169, "Excel答案格式", "answer.mht", {632, 110, 136, 30}},
    {1170, "常见问题", "faq.mht", {632, 148, 136, 30}},
    {1006, "浏览官网", nullptr, {632, 222, 136, 30}},
    {1007, "联系方式", "contact.mht", {632, 260, 136, 30}},
};

struct GroupBox {
    int id;
    QRect rect;
};
const GroupBox kGroupBoxes[] = {
    {1171, {622, 10, 156, 180}},
    {1172, {622, 198, 156, 104}},
    {1173, {622, 310, 156, 90}},
};

const QRect kBrowserRect(10, 10, 602, 530);
const QRect kNoteRect(632, 322, 136, 66);
const QRect kCloseRect(652, 500, 96, 30);
const QSize kWindowSize(788, 550);

// The order in which the controls are resized.
const std::vector<ControlResizer::Control> kResizedControls = {
    {1166}, {1167}, {1168}, {1169}, {1170}, {1006}, {1007}, {1174}, {1171}, {1172}, {1173}, {1},
};

QString HelpFolder()
{
    return QDir(QString::fromStdString(qmk::GetCurrentDir())).filePath(QStringLiteral("htmls")) + QLatin1Char('/');
}

} // namespace

CFaqDlg::CFaqDlg(QWidget* parent, const QString& page) : QDialog(parent), m_strPageName(page)
{
    setObjectName(QStringLiteral("IDD178"));
    setWindowTitle(QStringLiteral("常见问题"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(kWindowSize);

    // Group boxes first, so that the buttons lie above them.
    for (const GroupBox& group : kGroupBoxes) {
        auto* box = new QGroupBox(this);
        qmk::WithId(box, group.id);
        box->setGeometry(group.rect);
    }
    m_browser = new HelpBrowser(this);
    qmk::WithId(m_browser, 1166);
    m_browser->setGeometry(kBrowserRect);
    for (const PageButton& entry : kPageButtons) {
        QPushButton* button = MakeIdButton(entry.id, QString::fromUtf8(entry.text), this);
        button->setGeometry(entry.rect);
        if (entry.page)
            connect(button, &QPushButton::clicked, this, [this, page = QString::fromUtf8(entry.page)] { ShowPage(page); });
        else
            connect(button, &QPushButton::clicked, this, &CFaqDlg::OnHomePage);
    }
    auto* note = new QLabel(QStringLiteral("注：部分页面需联网才可打开"), this);
    qmk::WithId(note, 1174);
    note->setWordWrap(true);
    note->setGeometry(kNoteRect);
    QPushButton* close = MakeIdButton(1, QStringLiteral("关闭"), this);
    close->setGeometry(kCloseRect);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    MakeIdButton(2, QStringLiteral("取消"), this)->hide();

    m_resizer = new ControlResizer(this, kResizedControls);
    m_strHelpFolder = HelpFolder();
    m_browser->navigate(m_strHelpFolder + m_strPageName);
}

void CFaqDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The factors come from the window as first shown, before any maximizing.
    if (!m_bResizeReady) {
        m_resizer->Arm();
        m_bResizeReady = true;
    }
}

// The folder is taken again at every press: the working directory is where the pages are now.
void CFaqDlg::ShowPage(const QString& page)
{
    m_strHelpFolder = HelpFolder();
    m_strPageName = page;
    m_browser->navigate(m_strHelpFolder + m_strPageName);
}

void CFaqDlg::OnHomePage()
{
    using namespace qmk::settings;
    qmk::ShellOpen(QString::fromStdString(
        qmk::SettingsFile().readString(HomePage.section, HomePage.key, kDefaultHomePage, kUpdateTextBufferBytes)));
}
