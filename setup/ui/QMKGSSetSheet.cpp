// The grade and subject sheet of the settings menu: two pages, stored together on OK.
#include "QMKGSSetSheet.h"

#include "DialogButtons.h"
#include "QMKGradeSetPage.h"
#include "QMKSubjectSetPage.h"
#include "WidgetIds.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Id given to the Apply button through qmk::WithId; no handler here is connected to that button.
constexpr int kApplyNowId = 12321;

} // namespace

// The grade page is added first and the subject page second, so tab index 0 is grades and 1 is
// subjects; showPage and OnOK rely on exactly these two indexes.
CQMKGSSetSheet::CQMKGSSetSheet(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget(this)),
      m_gradePage(new CQMKGradeSetPage(m_tabs)),
      m_subjectPage(new CQMKSubjectSetPage(m_tabs))
{
    setObjectName(QStringLiteral("QMKGSSetSheet"));
    m_tabs->addTab(m_gradePage, QString::fromUtf8(m_gradePage->tabCaption()));
    m_tabs->addTab(m_subjectPage, QString::fromUtf8(m_subjectPage->tabCaption()));

    const DialogButtons buttons = MakeOkCancelButtons(this);
    // No page ever reports a change, so Apply stays disabled and OK is the one way to store.
    auto* apply = buttons.box->addButton(QStringLiteral("应用(&A)"), QDialogButtonBox::ApplyRole);
    qmk::WithId(apply, kApplyNowId);
    apply->setEnabled(false);
    connect(buttons.ok, &QPushButton::clicked, this, &CQMKGSSetSheet::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons.box);
    OnInitDialog();
}

CQMKGSSetSheet::~CQMKGSSetSheet() = default;

void CQMKGSSetSheet::OnInitDialog()
{
    setWindowTitle(QStringLiteral("年级科目设置管理"));
    m_tabs->setCurrentIndex(0);
    // Tab 0 is already current when the constructor adds it, so no currentChanged arrives for it;
    // it is filled directly, and the signal is connected only afterwards.
    showPage(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CQMKGSSetSheet::showPage);
}

void CQMKGSSetSheet::showPage(int index)
{
    // -1 arrives when no tab is current; m_shown keeps each page's OnInitDialog to one call per
    // sheet.
    if (index < 0 || index > 1 || m_shown[index])
        return;
    m_shown[index] = true;
    // Both tabs hold CGroupSetPage subclasses, added in the constructor.
    static_cast<CGroupSetPage*>(m_tabs->widget(index))->OnInitDialog();
}

void CQMKGSSetSheet::OnOK()
{
    // Pages never opened are skipped, since their lists were never read from the settings file.
    for (int index = 0; index < 2; ++index) {
        if (m_shown[index])
            static_cast<CGroupSetPage*>(m_tabs->widget(index))->OnApply();
    }
    accept();
}
