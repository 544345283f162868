// Second step of the answer-key entry: the key built segment by segment, or pasted as text.
#include "AnswerKeyStep2Dlg.h"

#include "AnswerTextDlg.h"
#include "DataExchange.h"
#include "DialogButtons.h"
#include "MessageBox.h"
#include "MultiChoiceDlg.h"
#include "QMKApp.h"
#include "ReportList.h"
#include "Settings.h"
#include "SingleChoiceDlg.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Upper bound, in GBK bytes, for a score typed in either score box. The same bound limits typing
// and is checked again when TakeFields reads the text.
constexpr int kScoreBytes = 4;
// Both question-number fields must lie in this range, 1 to 200, or TakeFields refuses the segment.
constexpr int kFirstQuestion = 1;
constexpr int kLastQuestion = 200;
// These are only the scores offered. Both boxes stay editable, so any other score within four
// bytes can be typed.
const QStringList kScoreItems{"0.5", "1.0", "1.5", "2", "3", "4", "5", "6"};

struct Column {
    const char* title;
    int width;
};
// Header and starting width of each list column, in column order. OnInitDialog also adds the
// widths up to get the list's minimum width.
constexpr Column kColumns[qmk::AnswerKeyRow::kColumns] = {
    {"题号", 50}, {"类型", 50}, {"分值", 50}, {"标准答案", 100}, {"多选判断", 100}, {"漏选得分", 100}};

// The validator lets through only digits, the empty text included. Whether the number is in range
// is left to TakeFields.
QLineEdit* MakeNumberEdit(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    qmk::WithId(edit, id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QComboBox* MakeScoreCombo(int id, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    qmk::WithId(combo, id);
    combo->setEditable(true);
    // NoInsert keeps a typed score out of the drop-down, so the list keeps offering just these
    // eight values.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(kScoreItems);
    LimitGbkBytes(combo->lineEdit(), kScoreBytes);
    return combo;
}

QRadioButton* AddRadio(QButtonGroup* group, int id, const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    qmk::WithId(radio, id);
    // The button's group id is its position in the group: the first radio added gets 0, the second
    // 1. TakeFields and ShowFields rely on this, reading single or strict as 0 and multiple or
    // miss-allowed as 1.
    group->addButton(radio, group->buttons().size());
    return radio;
}

} // namespace

CAnswerKeyStep2Dlg::CAnswerKeyStep2Dlg(QWidget* parent)
    : QDialog(parent)
    , m_entry(theApp().m_nMaxQuestion)
    , m_first(MakeNumberEdit(1007, this))
    , m_last(MakeNumberEdit(1008, this))
    , m_score(MakeScoreCombo(1014, this))
    , m_kind(new QButtonGroup(this))
    , m_partialScore(MakeScoreCombo(1010, this))
    , m_partialUnit(new QLabel(QStringLiteral("分"), this))
    , m_judge(new QButtonGroup(this))
    , m_list(new ReportList(this))
    , m_nextSegment(MakeIdButton(1029, QStringLiteral("下一段"), this))
    , m_ok(MakeIdButton(1, QStringLiteral("设置完成"), this))
{
    setObjectName(QStringLiteral("IDD138"));
    setWindowTitle(QStringLiteral("手工录入试卷答案-第2步（共2步）"));

    auto* single = AddRadio(m_kind, 1020, QStringLiteral("单选"), this);
    auto* multi = AddRadio(m_kind, 1021, QStringLiteral("多选"), this);
    auto* strict = AddRadio(m_judge, 1025, QStringLiteral("严格判断：多选、漏选、不选不得分"), this);
    auto* missAllowed = AddRadio(m_judge, 1082, QStringLiteral("允许漏选：漏选得"), this);
    qmk::WithId(m_partialUnit, 1110);
    qmk::WithId(m_list, 1028);
    auto* reset = MakeIdButton(1030, QStringLiteral("重置"), this);
    auto* asText = MakeIdButton(1104, QStringLiteral("录入文本格式答案"), this);
    // Enter presses Next segment until a segment completes the key; OnNextSegment then makes OK
    // the default instead.
    m_nextSegment->setDefault(true);

    connect(m_nextSegment, &QPushButton::clicked, this, &CAnswerKeyStep2Dlg::OnNextSegment);
    connect(reset, &QPushButton::clicked, this, &CAnswerKeyStep2Dlg::OnResetSegments);
    connect(asText, &QPushButton::clicked, this, &CAnswerKeyStep2Dlg::OnKeyAsText);
    connect(single, &QRadioButton::clicked, this, &CAnswerKeyStep2Dlg::OnKindSingle);
    connect(multi, &QRadioButton::clicked, this, &CAnswerKeyStep2Dlg::OnKindMulti);
    connect(strict, &QRadioButton::clicked, this, &CAnswerKeyStep2Dlg::OnJudgeStrict);
    connect(missAllowed, &QRadioButton::clicked, this, &CAnswerKeyStep2Dlg::OnJudgeMissAllowed);
    connect(m_ok, &QPushButton::clicked, this, &CAnswerKeyStep2Dlg::OnOK);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("起始题号："), this), 0, 0);
    fields->addWidget(m_first, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("结尾题号："), this), 0, 2);
    fields->addWidget(m_last, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("每题分值："), this), 1, 0);
    fields->addWidget(m_score, 1, 1);
    fields->addWidget(single, 1, 2);
    fields->addWidget(multi, 1, 3);
    auto* judge = new QHBoxLayout;
    judge->addWidget(strict);
    judge->addWidget(missAllowed);
    judge->addWidget(m_partialScore);
    judge->addWidget(m_partialUnit);
    judge->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_nextSegment);
    buttons->addWidget(reset);
    buttons->addWidget(asText);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(judge);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);

    // Judge mode and partial score only concern multiple choice; strict needs no partial score.
    ShowJudgeControls(false);
    m_partialScore->setEnabled(false);
    // Runs last because ShowFields checks radios by group id, and those buttons exist only after
    // the four AddRadio calls above.
    OnInitDialog();
}

void CAnswerKeyStep2Dlg::OnInitDialog()
{
    m_list->setColumnCount(qmk::AnswerKeyRow::kColumns);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    m_list->setMouseTracking(true);
    for (int column = 0; column < qmk::AnswerKeyRow::kColumns; ++column) {
        m_list->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromUtf8(kColumns[column].title)));
        m_list->setColumnWidth(column, kColumns[column].width);
    }
    // Every column shows, the last included, whatever the fields above make the window's width.
    int listWidth = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    // The six widths need 50+50+50+100+100+100 = 450 pixels. Both frame edges and a vertical
    // scroll bar are added to that.
    for (const Column& column : kColumns)
        listWidth += column.width;
    m_list->setMinimumWidth(listWidth);
    ShowFields();
    // The cursor opens in the end-number field with its text selected, so a new last question can
    // be typed straight over it.
    FocusAndSelect(m_last);
}

bool CAnswerKeyStep2Dlg::TakeFields()
{
    DataExchange exchange(this);
    qmk::KeySegment& segment = m_entry.segment();
    // Fields are taken in the order start, end, score, partial score, and the first that fails
    // stops the rest. So kind and judge are stored only when all four pass.
    if (!exchange.integerInRange(m_first, kFirstQuestion, kLastQuestion, segment.first)
        || !exchange.integerInRange(m_last, kFirstQuestion, kLastQuestion, segment.last))
        return false;
    const auto score = exchange.text(m_score->lineEdit(), kScoreBytes);
    if (!score)
        return false;
    segment.score = *score;
    // checkedId is 1 only for the multiple-choice radio; with neither checked it is -1 and the
    // segment counts as single choice.
    segment.kind = m_kind->checkedId() == 1 ? qmk::QuestionKind::Multiple : qmk::QuestionKind::Single;
    // The partial score is taken, and must pass, even while its box is hidden or disabled.
    const auto partial = exchange.text(m_partialScore->lineEdit(), kScoreBytes);
    if (!partial)
        return false;
    segment.partialScore = *partial;
    segment.judge = m_judge->checkedId() == 1 ? qmk::JudgeMode::MissAllowed : qmk::JudgeMode::Strict;
    return true;
}

void CAnswerKeyStep2Dlg::ShowFields()
{
    const qmk::KeySegment& segment = m_entry.segment();
    m_first->setText(QString::number(segment.first));
    m_last->setText(QString::number(segment.last));
    m_score->setEditText(QString::fromStdString(segment.score));
    // This is the reverse of TakeFields: Multiple checks the button with id 1, anything else the
    // one with id 0.
    m_kind->button(segment.kind == qmk::QuestionKind::Multiple ? 1 : 0)->setChecked(true);
    m_partialScore->setEditText(QString::fromStdString(segment.partialScore));
    m_judge->button(segment.judge == qmk::JudgeMode::MissAllowed ? 1 : 0)->setChecked(true);
}

void CAnswerKeyStep2Dlg::ShowRows()
{
    const auto& rows = m_entry.rows();
    // The row count follows the entry, so rows left over from an earlier, longer list are dropped.
    m_list->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        // cells() gives one text per list column, in the order of kColumns.
        const auto cells = rows[row].cells();
        for (int column = 0; column < qmk::AnswerKeyRow::kColumns; ++column)
            m_list->SetItemText(row, column, QString::fromStdString(cells[column]));
    }
}

void CAnswerKeyStep2Dlg::ShowJudgeControls(bool visible)
{
    // Hides or shows both judge radios together with the partial-score box and its unit label.
    for (QAbstractButton* radio : m_judge->buttons())
        radio->setVisible(visible);
    m_partialScore->setVisible(visible);
    m_partialUnit->setVisible(visible);
}

void CAnswerKeyStep2Dlg::FocusAndSelect(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

std::string CAnswerKeyStep2Dlg::PickAnswer(int question, qmk::QuestionKind kind)
{
    // The list grows behind the picker as the teacher answers.
    ShowRows();
    // Each picker is modal. A picker closed with Esc returns an empty answer, since
    // AnswerPickerDlg takes the answer only on OK.
    if (kind == qmk::QuestionKind::Single) {
        CSingleChoiceDlg picker(question, this);
        picker.exec();
        return picker.answer();
    }
    CMultiChoiceDlg picker(question, this);
    picker.exec();
    return picker.answer();
}

void CAnswerKeyStep2Dlg::OnNextSegment()
{
    // Nothing reaches the entry when a field fails; TakeFields has already reported which one.
    if (!TakeFields())
        return;
    // EnterSegment asks for each answer through PickAnswer, which opens one picker per question.
    const auto result = m_entry.EnterSegment(
        [this](int question, qmk::QuestionKind kind) { return PickAnswer(question, kind); });
    ShowRows();
    // Any message from the entry is shown before the outcome is acted on.
    if (!result.message.empty())
        qmk::MessageBox(this, QString::fromStdString(result.message));
    switch (result.outcome) {
    // Refused leaves the fields as the teacher typed them.
    case qmk::AnswerKeyEntry::Outcome::Refused:
        break;
    case qmk::AnswerKeyEntry::Outcome::AnswerMissing:
        // The entry's segment is shown again and the cursor goes to the start number.
        ShowFields();
        FocusAndSelect(m_first);
        break;
    case qmk::AnswerKeyEntry::Outcome::Continue:
        FocusAndSelect(m_last);
        ShowFields();
        break;
    case qmk::AnswerKeyEntry::Outcome::Complete:
        // Once the key is complete, Enter presses OK rather than Next segment.
        m_ok->setDefault(true);
        break;
    }
}

void CAnswerKeyStep2Dlg::OnResetSegments()
{
    // The entry clears its segments and rows first, then the list and fields are redrawn from it.
    m_entry.ResetSegments();
    ShowRows();
    FocusAndSelect(m_last);
    ShowFields();
}

// The text entry stores the key itself; the list then shows what was stored.
void CAnswerKeyStep2Dlg::OnKeyAsText()
{
    CAnswerTextDlg text(this);
    // A cancelled text entry leaves both the stored key and the list untouched, since the text
    // dialog stores the key only just before accepting.
    if (text.exec() != QDialog::Accepted)
        return;
    m_entry.ShowStoredKey(theApp());
    ShowRows();
}

void CAnswerKeyStep2Dlg::OnKindSingle()
{
    // TakeFields stores the new kind in the segment at once and reports any field that fails to
    // read.
    ShowJudgeControls(false);
    TakeFields();
}

void CAnswerKeyStep2Dlg::OnKindMulti()
{
    ShowJudgeControls(true);
    TakeFields();
}

void CAnswerKeyStep2Dlg::OnJudgeStrict()
{
    // Strict judging ignores the partial score, so its box is only greyed out and keeps its value.
    m_partialScore->setEnabled(false);
    TakeFields();
}

void CAnswerKeyStep2Dlg::OnJudgeMissAllowed()
{
    m_partialScore->setEnabled(true);
    TakeFields();
}

// The key is stored before the fields are checked, so a field that fails only keeps the window open.
void CAnswerKeyStep2Dlg::OnOK()
{
    m_entry.Finish(theApp());
    qmk::RefreshBackground();
    if (TakeFields())
        accept();
}
