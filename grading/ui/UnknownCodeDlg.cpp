// IDD 160: the sheet's exam number is not in the grade's student list.
#include "UnknownCodeDlg.h"

#include "WidgetIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds one line that reads as a single sentence, with the code in its own centred label between
// the two fixed texts.
QWidget* UnknownLine(const std::string& code)
{
    // Returned without a parent, for the CodeConflictDlg base to place.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("当前答题卡考号【"), line));
    auto* number = new QLabel(QString::fromStdString(code), line);
    // The number label is tagged with id 1052 through WithId, apart from the two fixed labels.
    qmk::WithId(number, 1052);
    number->setAlignment(Qt::AlignCenter);
    row->addWidget(number);
    row->addWidget(new QLabel(QStringLiteral("】在学生报名信息中无对应项。"), line));
    return line;
}

} // namespace

CUnknownCodeDlg::CUnknownCodeDlg(QWidget* owner, const std::string& code, const cv::Mat& cardPicture)
    : CodeConflictDlg(owner, cardPicture, UnknownLine(code))
{
    setObjectName(QStringLiteral("IDD160"));
    setWindowTitle(QStringLiteral("学生报名信息中无此考号"));
    // Pressing Enter in the dialog triggers the correct button.
    correctButton()->setDefault(true);
    QLineEdit* edit = codeEdit();
    setFocusProxy(edit);
    // Focus is set from a zero-delay timer, so it runs once control returns to the event loop
    // after construction; with edit as the context object, the call is dropped if the edit is
    // destroyed first.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}
