// IDD 149: the sheet's exam number is already in the result list.
#include "DuplicateCodeDlg.h"

#include "WidgetIds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* CentredStatic(const char* id, const std::string& text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* DuplicateLine(const DuplicateCode& conflict)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("当前答题卡考号【"), line));
    row->addWidget(CentredStatic("1052", conflict.sheetCode, line));
    row->addWidget(new QLabel(QStringLiteral("】与结果中编号为【"), line));
    row->addWidget(CentredStatic("1053", conflict.conflictCode, line));
    row->addWidget(new QLabel(QStringLiteral("】的考号重复"), line));
    return line;
}

} // namespace

CDuplicateCodeDlg::CDuplicateCodeDlg(QWidget* owner, const DuplicateCode& conflict, const cv::Mat& cardPicture)
    : CodeConflictDlg(owner, cardPicture, DuplicateLine(conflict))
{
    setObjectName(QStringLiteral("IDD149"));
    setWindowTitle(QStringLiteral("答题卡考号重复"));
    auto* overwriteGroup = new QGroupBox(QStringLiteral("覆盖"), this);
    auto* overwrite = new QPushButton(QStringLiteral("本答题卡正确，覆盖之前"), overwriteGroup);
    qmk::WithId(overwrite, 1);
    (new QVBoxLayout(overwriteGroup))->addWidget(overwrite);
    insertChoiceGroup(overwriteGroup);
    connect(overwrite, &QPushButton::clicked, this, &CDuplicateCodeDlg::OnOverwrite);
    // The overwrite button has the focus at opening, so Enter at once lets the new sheet replace the old.
    overwrite->setAutoDefault(true);
    setFocusProxy(overwrite);
    QTimer::singleShot(0, overwrite, [overwrite] { overwrite->setFocus(); });
}

// The grading step removes the earlier row and renumbers the list once the dialog has returned.
void CDuplicateCodeDlg::OnOverwrite()
{
    choose(ConflictAnswer::Overwrite);
    accept();
}
