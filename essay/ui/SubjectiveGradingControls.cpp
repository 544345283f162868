// The controls of the essay grading window as a table: id, kind, text and place in the client area.
#include "SubjectiveGradingControls.h"

#include "EditListCtrl.h"
#include "ReportList.h"
#include "ScrollBarImageStatic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace qmk {

namespace {

using K = ControlKind;

// Each row holds the control's id, kind, caption and rectangle (x, y, width, height) in the client
// area. Group boxes come first; Qt stacks later-created siblings above earlier ones, so if the
// rows are created in order, the frames lie beneath the controls drawn inside them. The "分值录入"
// group at (592, 402), 262 by 314, frames the keypad laid out below.
constexpr SubjectiveControl kControls[] = {
    {1148, K::GroupBox, "", {4, 2, 992, 724}},
    {1329, K::GroupBox, "", {8, 398, 984, 324}},
    {1298, K::GroupBox, "分值录入", {592, 402, 262, 314}},
    {1297, K::PictureView, "", {12, 10, 570, 382}},
    {1178, K::Label, "年级选择：", {592, 14, 72, 22}},
    {1303, K::ComboBox, "", {666, 12, 110, 24}},
    {1315, K::CheckBox, "隐去学生信息", {788, 14, 120, 22}},
    {1353, K::Button, "获取服务端阅卷信息", {592, 40, 170, 28}},
    {1306, K::StudentList, "", {592, 72, 396, 290}},
    {1326, K::Label, "当前序号：", {592, 370, 66, 20}},
    {1324, K::Label, "9999", {658, 370, 40, 20}},
    {1333, K::Label, "总数：", {700, 370, 42, 20}},
    {1330, K::Label, "9999", {742, 370, 40, 20}},
    {1334, K::Label, "已阅：", {786, 370, 42, 20}},
    {1331, K::Label, "9999", {828, 370, 40, 20}},
    {1269, K::Label, "未阅：", {872, 370, 42, 20}},
    {1332, K::Label, "9999", {914, 370, 40, 20}},
    {1313, K::Label, "主观题题数：", {16, 412, 90, 22}},
    {1308, K::DigitEdit, "", {106, 410, 50, 24}},
    {1307, K::Button, "设置", {162, 408, 60, 28}},
    {1318, K::Button, "导入主观题设置模板", {228, 408, 166, 28}},
    {1323, K::Button, "保存本次主观题设置模板", {400, 408, 182, 28}},
    {1312, K::QuestionList, "", {16, 444, 566, 236}},
    {1316, K::Edit, "", {16, 686, 566, 28}},
    {1327, K::Label, "当前题目序号：", {864, 410, 124, 20}},
    {1325, K::CentredLabel, "1", {864, 432, 124, 24}},
    {1335, K::Label, "当前题目分值：", {864, 460, 124, 20}},
    {1336, K::Edit, "", {864, 482, 124, 28}},
    {1276, K::Button, "保存结果", {864, 520, 124, 32}},
    {1328, K::Button, "导出报表", {864, 558, 124, 32}},
    {1337, K::Button, "空白卷", {864, 596, 124, 32}},
    {1338, K::Button, "重新打分", {864, 634, 124, 32}},
    {1296, K::Button, "关闭", {864, 672, 124, 32}},
};

// Keypad geometry: three 78-wide columns with 4 between span 242 pixels, from x 602 to 844. Four
// 68-high rows span 284, from y 424 to 708. Both fit inside the score-entry group, which reaches x
// 854 and y 716.
constexpr QPoint kKeypadOrigin(602, 424);
constexpr QSize kKeypadButton(78, 68);
constexpr int kKeypadGap = 4;

// Makes the widget for one kind as a child of `client`; the caption is used only by the kinds that
// show text.
QWidget* Create(ControlKind kind, const QString& text, QWidget* client)
{
    switch (kind) {
    case K::GroupBox: return new QGroupBox(text, client);
    case K::Label: return new QLabel(text, client);
    case K::CentredLabel: {
        auto* label = new QLabel(text, client);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case K::Button: {
        auto* button = new QPushButton(text, client);
        button->setAutoDefault(false); // Enter presses no button until the count edit has had the focus
        return button;
    }
    case K::CheckBox: return new QCheckBox(text, client);
    case K::Edit: return new QLineEdit(text, client);
    case K::DigitEdit: {
        auto* edit = new QLineEdit(text, client);
        edit->setAlignment(Qt::AlignCenter);
        // The pattern takes ASCII digits only, and `*` also accepts the empty text, so the
        // question count can be cleared while typing.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case K::ComboBox: return new QComboBox(client);
    case K::StudentList: return new ReportList(client);
    case K::QuestionList: return new CEditListCtrl(client);
    case K::PictureView: {
        auto* view = new CScrollBarImageStatic(client);
        view->setFrameShape(QFrame::Box);
        view->setFocusPolicy(Qt::ClickFocus); // a click gives it the focus, so the wheel zooms it
        return view;
    }
    }
    // Reached only for a value outside the enum's listed kinds; the caller then gets no widget.
    return nullptr;
}

} // namespace

std::span<const SubjectiveControl> SubjectiveGradingControls()
{
    return kControls;
}

QRect KeypadButtonRect(int column, int row)
{
    // Each step is a button plus the gap. For example, column 2, row 3 starts at (602 + 2 × 82,
    // 424 + 3 × 72) = (766, 640), with size 78 by 68.
    return {kKeypadOrigin + QPoint(column * (kKeypadButton.width() + kKeypadGap), row * (kKeypadButton.height() + kKeypadGap)),
            kKeypadButton};
}

QWidget* CreateControl(const SubjectiveControl& row, QWidget* client)
{
    // Create is passed as the factory that builds each control.
    QWidget* control = PlaceControl(row, client, Create);
    // The grid is turned on for whichever control turns out to be a QTableWidget; a null control
    // casts to null and is returned as it is.
    if (auto* list = qobject_cast<QTableWidget*>(control))
        list->setShowGrid(true);
    return control;
}

} // namespace qmk
