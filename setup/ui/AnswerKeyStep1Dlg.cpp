// First step of the answer-key entry: grade, subject and sheet type, with the sheet's sample picture.
#include "AnswerKeyStep1Dlg.h"

#include "CardCatalog.h"
#include "DeliveredFiles.h"
#include "WidgetIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr QSize kPictureSize(240, 320);

QComboBox* MakeList(int id, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    qmk::WithId(combo, id);
    combo->setEditable(false);
    combo->setMinimumContentsLength(12);
    return combo;
}

// Shows the picture scaled into the frame, or nothing when it cannot be loaded.
void ShowPicture(QLabel* label, std::string_view path)
{
    const QPixmap picture(QString::fromUtf8(path.data(), static_cast<int>(path.size())));
    if (picture.isNull())
        label->clear();
    else
        label->setPixmap(picture.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Fill(QComboBox* combo, const std::vector<std::string>& items, const std::string& selected)
{
    for (const std::string& item : items)
        combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(combo->findText(QString::fromStdString(selected), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

CAnswerKeyStep1Dlg::CAnswerKeyStep1Dlg(QWidget* parent)
    : QDialog(parent)
    , m_grade(MakeList(1025, this))
    , m_subject(MakeList(1026, this))
    , m_cardType(MakeList(1027, this))
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("IDD140"));
    setWindowTitle(QStringLiteral("手工录入试卷答案-第1步（共2步）"));

    qmk::WithId(m_picture, 1102);
    m_picture->setFixedSize(kPictureSize);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);

    auto* next = new QPushButton(QStringLiteral("下一步"), this);
    qmk::WithId(next, 1);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("年级："), m_grade);
    fields->addRow(QStringLiteral("科目："), m_subject);
    fields->addRow(QStringLiteral("答题卡类型："), m_cardType);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch();
    left->addWidget(next, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_picture);

    OnInitDialog();
    connect(m_cardType, &QComboBox::currentIndexChanged, this, &CAnswerKeyStep1Dlg::OnCardTypeChanged);
}

// The lists come sorted from the core; the last entry's choice is selected where it is still offered.
// The picture stays the general one until the teacher chooses a sheet type.
void CAnswerKeyStep1Dlg::OnInitDialog()
{
    ShowPicture(m_picture, qmk::delivered::kNoSheetTypePicture);
    const qmk::SheetChoiceLists lists = qmk::ReadSheetChoiceLists();
    const qmk::SheetChoice last = qmk::ReadLastSheetChoice();
    Fill(m_grade, lists.grades, last.grade);
    Fill(m_subject, lists.subjects, last.subject);
    Fill(m_cardType, lists.cardTypes, last.cardType);
}

qmk::SheetChoice CAnswerKeyStep1Dlg::choice() const
{
    return {m_grade->currentText().toStdString(), m_subject->currentText().toStdString(),
            m_cardType->currentText().toStdString()};
}

// A sheet type without a row keeps the picture shown; a picture that cannot be loaded shows nothing.
void CAnswerKeyStep1Dlg::OnCardTypeChanged()
{
    const CardType* type = FindCardTypeByDisplayName(choice().cardType);
    if (!type)
        return;
    ShowPicture(m_picture, type->samplePicture);
}
