// What the two exam-number conflict dialogs share: the sheet's picture, the corrected number and 忽略.
#include "CodeConflictDlg.h"

#include "MessageBox.h"
#include "ScaledPictureView.h"
#include "WidgetIds.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The number becomes a file name: digits only, at most 10, pasted text included.
constexpr int kMaxCodeLength = 10;

} // namespace

// The picture takes three parts of the width and the choices two. In the choices column, `line`
// sits at index 0, then the correction group, then the ignore group; insertChoiceGroup slots the
// duplicate dialog's group in at index 1. The layout takes `line` as a child of choiceGroup.
CodeConflictDlg::CodeConflictDlg(QWidget* owner, const cv::Mat& cardPicture, QWidget* line) : QDialog(owner)
{
    setModal(true);
    auto* cardGroup = new QGroupBox(QStringLiteral("当前答题卡"), this);
    auto* card = new ScaledPictureView(cardGroup);
    qmk::WithId(card, 1251);
    card->setMinimumSize(480, 300);
    card->SetPicture(cardPicture);
    (new QVBoxLayout(cardGroup))->addWidget(card);

    auto* choiceGroup = new QGroupBox(QStringLiteral("请选择处理方式"), this);
    m_choices = new QVBoxLayout(choiceGroup);
    m_choices->addWidget(line);

    auto* correctGroup = new QGroupBox(QStringLiteral("修正"), choiceGroup);
    auto* correctRow = new QHBoxLayout(correctGroup);
    correctRow->addWidget(new QLabel(QStringLiteral("当前卡正确考号："), correctGroup));
    m_edtCode = new QLineEdit(correctGroup);
    qmk::WithId(m_edtCode, 1073);
    m_edtCode->setAlignment(Qt::AlignCenter);
    m_edtCode->setMaxLength(kMaxCodeLength);
    // Wide enough to show the longest number it takes, with room for the caret.
    m_edtCode->setMinimumWidth(m_edtCode->fontMetrics().horizontalAdvance(QString(kMaxCodeLength + 2, u'0')) + 12);
    // The pattern repeats setMaxLength's limit of 10 and also accepts the empty text, so the edit
    // can be cleared. OnUseCorrectedCode refuses an empty number.
    m_edtCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_edtCode));
    // Focusing the edit runs OnCodeEditFocus through eventFilter, which makes the correct button
    // the default.
    m_edtCode->installEventFilter(this);
    correctRow->addWidget(m_edtCode);
    m_btnCorrect = new QPushButton(QStringLiteral("按修正后考号计算成绩"), correctGroup);
    qmk::WithId(m_btnCorrect, 1072);
    // With auto-default off, Enter triggers the correct button only once the edit has had the
    // focus and setDefault has been called.
    m_btnCorrect->setAutoDefault(false);
    correctRow->addWidget(m_btnCorrect);
    m_choices->addWidget(correctGroup);

    auto* ignoreGroup = new QGroupBox(QStringLiteral("忽略"), choiceGroup);
    auto* ignore = new QPushButton(QStringLiteral("此卡无效，忽略继续"), ignoreGroup);
    qmk::WithId(ignore, 2);
    ignore->setAutoDefault(false);
    (new QVBoxLayout(ignoreGroup))->addWidget(ignore);
    m_choices->addWidget(ignoreGroup);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cardGroup, 3);
    layout->addWidget(choiceGroup, 2);

    connect(m_btnCorrect, &QPushButton::clicked, this, &CodeConflictDlg::OnUseCorrectedCode);
    connect(ignore, &QPushButton::clicked, this, &CodeConflictDlg::OnIgnoreSheet);
}

void CodeConflictDlg::insertChoiceGroup(QWidget* group)
{
    // Index 1 falls after the conflict sentence and before the correction group.
    m_choices->insertWidget(1, group);
}

void CodeConflictDlg::choose(ConflictAnswer::Choice choice)
{
    m_answer.choice = choice;
    // Only Correct carries a number; Ignore and Overwrite clear correctedCode, so a number
    // confirmed earlier never leaks into another answer.
    m_answer.correctedCode = choice == ConflictAnswer::Correct ? m_strCorrectCode.toStdString() : std::string();
}

bool CodeConflictDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edtCode && event->type() == QEvent::FocusIn)
        OnCodeEditFocus();
    // The focus event is only watched, never swallowed, so the edit still gets it.
    return QDialog::eventFilter(watched, event);
}

// Enter in the edit corrects the number from now on; the edit shows the last confirmed number again.
void CodeConflictDlg::OnCodeEditFocus()
{
    m_btnCorrect->setDefault(true);
    m_edtCode->setText(m_strCorrectCode);
}

void CodeConflictDlg::OnUseCorrectedCode()
{
    const QString typed = m_edtCode->text();
    if (typed.isEmpty()) {
        qmk::MessageBox(this, QStringLiteral("请输入此张答题卡的正确考号"));
        return;
    }
    // The number is stored before choose(), which copies m_strCorrectCode into the answer.
    m_strCorrectCode = typed;
    choose(ConflictAnswer::Correct);
    // The base QDialog::reject closes without going through the overridden reject, which would
    // overwrite the answer with Ignore.
    QDialog::reject();
}

void CodeConflictDlg::OnIgnoreSheet()
{
    choose(ConflictAnswer::Ignore);
    // This calls the base reject directly, because the override calls back into OnIgnoreSheet and
    // would recurse forever.
    QDialog::reject();
}

void CodeConflictDlg::reject()
{
    // Esc and the close box arrive here and record Ignore.
    OnIgnoreSheet();
}
