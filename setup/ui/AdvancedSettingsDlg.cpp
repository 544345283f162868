// The camera recognition settings: view cropping, border correction and the edge-fitting tolerances.
#include "AdvancedSettingsDlg.h"

#include "CNumbers.h"
#include "DataExchange.h"
#include "FaqDlg.h"
#include "UpDownButtons.h"
#include "WidgetIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>

using namespace qmk;

namespace {

// Pairs a recognition list with the label before its box and the unit after it; an empty unit
// gives an empty label.
struct ListLabel {
    RecognitionList list;
    const char* label;
    const char* unit;
};
// The edge-fitting lists in the order the group shows them.
constexpr ListLabel kEdgeFitLabels[] = {
    {EdgeScaleList, "边长比例：", ""},
    {LineGapList, "线段间隔：", ""},
    {PixelPrecisionList, "像素精度：", ""},
    {AnglePrecisionList, "角度精度：", ""},
    {UDAngleToleranceList, "上下边允许角度公差：", "度"},
    {LRAngleToleranceList, "左右边允许角度公差：", "度"},
    {ScaleToleranceList, "答题卡区域大小允许公差：", "%"},
};
// Indexed like m_margins and RecognitionMargins(): top, bottom, left, right.
constexpr const char* kMarginLabels[kMarginCount] = {"上：", "下：", "左：", "右："};

// The literals in this file are UTF-8, so they are converted explicitly.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The validator accepts ASCII digits only, empty text included; it is owned by the edit and goes
// with it.
QLineEdit* DigitsEdit(int id, QWidget* parent)
{
    auto* edit = WithId(new QLineEdit(parent), id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// The box's id and items come from the list's row in RecognitionLists(), in that row's order.
QComboBox* MakeList(RecognitionList list, QWidget* parent)
{
    const auto& row = RecognitionLists()[list];
    auto* combo = WithId(new QComboBox(parent), row.controlId);
    for (const auto& item : row.items)
        combo->addItem(QString::fromStdString(item));
    return combo;
}

// An empty value, or one not among the items, leaves nothing selected (index -1); controlValues
// turns that back into an empty string.
void Select(QComboBox* combo, const std::string& text)
{
    combo->setCurrentIndex(text.empty() ? -1 : combo->findText(QString::fromStdString(text)));
}

// A label that reacts to a click, for the pointer to the help page.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Left empty, a click does nothing.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base handler runs first, then the callback, on the button's release.
        QLabel::mouseReleaseEvent(event);
        if (onClick)
            onClick();
    }
};

} // namespace

// Controls are built before OnInitDialog fills them from the stored settings.
CAdvancedSettingsDlg::CAdvancedSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD177"));
    setWindowTitle(QStringLiteral("高级设置"));
    buildControls();
    OnInitDialog();
}

void CAdvancedSettingsDlg::buildControls()
{
    // View cropping.
    m_picCut = WithId(new QCheckBox(Text("视野裁切"), this), 1198);
    auto* cropRow = new QHBoxLayout;
    cropRow->addWidget(m_picCut);
    // One caption and digits edit per margin; each edit's id comes from RecognitionMargins().
    for (std::size_t i = 0; i < kMarginCount; ++i) {
        m_margins[i] = DigitsEdit(RecognitionMargins()[i].controlId, this);
        cropRow->addWidget(new QLabel(Text(kMarginLabels[i]), this));
        cropRow->addWidget(m_margins[i]);
    }
    m_white = WithId(new QRadioButton(Text("白"), this), 1203);
    m_black = WithId(new QRadioButton(Text("黑"), this), 1204);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(Text("裁切区域颜色："), this));
    colourRow->addWidget(m_white);
    colourRow->addWidget(m_black);
    colourRow->addStretch(1);

    // Border correction.
    m_blackBorderCut = WithId(new QCheckBox(Text("边框修正"), this), 1031);
    m_borderValue = WithId(new QLineEdit(this), 1163);
    // Read-only: the value changes only through the up and down buttons or a shown form.
    m_borderValue->setReadOnly(true);
    m_borderValue->setAlignment(Qt::AlignCenter);
    auto* borderSpin = WithId(new UpDownButtons(this), 1164);
    m_blackBorderCutCorner = WithId(new QCheckBox(Text("仅边角修正"), this), 1208);
    // The corner scale list sits in the border row; the loop below creates the edge-fitting lists,
    // each under the group box.
    m_lists[CornerScaleList] = MakeList(CornerScaleList, this);
    auto* borderRow = new QHBoxLayout;
    borderRow->addWidget(m_blackBorderCut);
    borderRow->addWidget(new QLabel(Text("参数:"), this));
    borderRow->addWidget(m_borderValue);
    borderRow->addWidget(borderSpin);
    borderRow->addWidget(m_blackBorderCutCorner);
    borderRow->addWidget(new QLabel(Text("比例:"), this));
    borderRow->addWidget(m_lists[CornerScaleList]);
    borderRow->addStretch(1);

    m_cornerArea = DigitsEdit(1205, this);
    auto* cornerRow = new QHBoxLayout;
    cornerRow->addWidget(new QLabel(Text("边角畸变面积上限值："), this));
    cornerRow->addWidget(m_cornerArea);
    cornerRow->addStretch(1);

    // Edge-fitting parameters.
    auto* edgeFit = new QGroupBox(Text("边拟合参数设置"), this);
    auto* grid = new QGridLayout(edgeFit);
    int row = 0;
    for (const auto& entry : kEdgeFitLabels) {
        m_lists[entry.list] = MakeList(entry.list, edgeFit);
        grid->addWidget(new QLabel(Text(entry.label), edgeFit), row, 0);
        grid->addWidget(m_lists[entry.list], row, 1);
        grid->addWidget(new QLabel(Text(entry.unit), edgeFit), row, 2);
        ++row;
    }

    // A click on this label opens the FAQ through OnHelp.
    auto* help = WithId(new ClickableLabel(Text("更多参数解释请参看：\n              【帮助】->常见问题->常见问题"), this), 1254);
    help->setCursor(Qt::PointingHandCursor);
    help->onClick = [this] { OnHelp(); };
    auto* restore = WithId(new QPushButton(Text("恢复初始设置"), this), 1246);
    // Only OK is the default button, so Enter stores rather than restoring the defaults.
    restore->setAutoDefault(false);
    auto* ok = WithId(new QPushButton(Text("确定"), this), 1);
    ok->setDefault(true);
    // Present but hidden: Esc and the close box are the ways to leave without storing.
    auto* cancel = WithId(new QPushButton(Text("取消"), this), 2);
    cancel->setAutoDefault(false);
    cancel->hide();
    auto* buttons = new QHBoxLayout;
    // The help text takes the spare width, pushing the buttons to the right.
    buttons->addWidget(help, 1);
    buttons->addWidget(restore);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cropRow);
    layout->addLayout(colourRow);
    layout->addWidget(new QLabel(Text("【视野裁切】通过对视野图片进行合理裁切，可进一步降低无关区域对答题卡识别造成的干扰。"), this));
    layout->addLayout(borderRow);
    for (const char* note : {"【边框修正】边框修正可以一定程度的改善摄像头产生的图片畸变效果。",
                             "        当摄像头产生畸变或者答题卡幅面较大时，建议勾选上。",
                             "         参数值范围为1-15。建议值3。",
                             "【仅边角修正】是指只针对答题卡区别的4个边角进行修正。",
                             "比例值是指边角宽度与答题卡区域宽度的比值。"})
        layout->addWidget(new QLabel(Text(note), this));
    layout->addLayout(cornerRow);
    layout->addWidget(new QLabel(Text("【边角畸变面积上限值】只在边线拟合算法下有效。"), this));
    layout->addWidget(edgeFit);
    layout->addLayout(buttons);

    // clicked fires for the teacher's clicks only, not for setChecked in showForm.
    connect(m_blackBorderCut, &QCheckBox::clicked, this, &CAdvancedSettingsDlg::OnBlackBorderCut);
    // A colour click runs the border-value check, which reports a value outside its range; the
    // form it returns is dropped.
    for (QRadioButton* colour : {m_white, m_black})
        connect(colour, &QRadioButton::clicked, this, [this] { takeControlValues(); });
    connect(borderSpin, &UpDownButtons::upClicked, this, [this] { OnBorderSpin(true); });
    connect(borderSpin, &UpDownButtons::downClicked, this, [this] { OnBorderSpin(false); });
    connect(restore, &QPushButton::clicked, this, &CAdvancedSettingsDlg::OnRestore);
    connect(ok, &QPushButton::clicked, this, &CAdvancedSettingsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAdvancedSettingsDlg::OnInitDialog()
{
    // Opens on the stored values; nothing is written until OK.
    showForm(LoadRecognitionForm());
}

// Writes a form into the controls without touching the file; exactly one colour button ends up
// checked, since radio buttons sharing a parent exclude each other.
void CAdvancedSettingsDlg::showForm(const RecognitionForm& form)
{
    m_picCut->setChecked(form.picCut);
    for (std::size_t i = 0; i < kMarginCount; ++i)
        m_margins[i]->setText(QString::fromStdString(form.margins[i]));
    (form.picCutWhite ? m_white : m_black)->setChecked(true);
    m_blackBorderCut->setChecked(form.blackBorderCut);
    m_borderValue->setText(QString::number(form.blackBorderCutValue));
    m_blackBorderCutCorner->setChecked(form.blackBorderCutCorner);
    m_cornerArea->setText(QString::fromStdString(form.cornerArea));
    for (std::size_t i = 0; i < kRecognitionListCount; ++i)
        Select(m_lists[i], form.lists[i]);
}

RecognitionForm CAdvancedSettingsDlg::controlValues() const
{
    RecognitionForm form;
    form.picCut = m_picCut->isChecked();
    for (std::size_t i = 0; i < kMarginCount; ++i)
        form.margins[i] = m_margins[i]->text().toStdString();
    form.picCutWhite = m_white->isChecked();
    form.blackBorderCut = m_blackBorderCut->isChecked();
    // The read-only border text is parsed with LeadingInteger, as OnBorderSpin does.
    form.blackBorderCutValue = LeadingInteger(m_borderValue->text().toStdString());
    form.blackBorderCutCorner = m_blackBorderCutCorner->isChecked();
    form.cornerArea = m_cornerArea->text().toStdString();
    // Index -1 means no selection and gives an empty string, matching Select.
    for (std::size_t i = 0; i < kRecognitionListCount; ++i)
        form.lists[i] = m_lists[i]->currentIndex() < 0 ? std::string() : m_lists[i]->currentText().toStdString();
    return form;
}

std::optional<RecognitionForm> CAdvancedSettingsDlg::takeControlValues()
{
    RecognitionForm form = controlValues();
    // On failure the range message has already been shown, and no form is returned.
    if (!DataExchange(this).integerInRange(m_borderValue, kBorderValueMin, kBorderValueMax, form.blackBorderCutValue))
        return std::nullopt;
    return form;
}

// Corner-only correction is offered only together with border correction.
void CAdvancedSettingsDlg::OnBlackBorderCut()
{
    takeControlValues();
    // The corner-only box is enabled exactly while border correction is checked.
    m_blackBorderCutCorner->setEnabled(m_blackBorderCut->isChecked());
}

void CAdvancedSettingsDlg::OnBorderSpin(bool up)
{
    const int value = LeadingInteger(m_borderValue->text().toStdString());
    // The value shown here is checked against kBorderValueMin..kBorderValueMax only in
    // takeControlValues.
    m_borderValue->setText(QString::number(up ? BorderSpinUp(value) : BorderSpinDown(value)));
}

// Only the controls change; the file keeps its values until OK.
void CAdvancedSettingsDlg::OnRestore()
{
    takeControlValues();
    // Defaults are applied to a copy of the current controls, so whatever
    // RestoreRecognitionDefaults leaves alone keeps what is shown.
    RecognitionForm form = controlValues();
    RestoreRecognitionDefaults(form);
    showForm(form);
}

void CAdvancedSettingsDlg::OnHelp()
{
    // Modal and local, so the FAQ window is gone when exec returns.
    CFaqDlg faq(this, QStringLiteral("faq.mht"));
    faq.exec();
}

void CAdvancedSettingsDlg::OnOK()
{
    const auto form = takeControlValues();
    // A border value out of range keeps the dialog open with the teacher's input.
    if (!form)
        return;
    // The RecognitionValues base takes what SaveRecognitionForm returns, before accept, so
    // RunAdvancedSettings reads the stored values.
    static_cast<RecognitionValues&>(*this) = SaveRecognitionForm(*form);
    accept();
}

bool RunAdvancedSettings(QWidget* cameraWindow, RecognitionValues& values)
{
    // Built on the stack as a child of the camera window.
    CAdvancedSettingsDlg dialog(cameraWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Copies only the dialog's RecognitionValues part, and only after OK.
    values = dialog;
    return true;
}
