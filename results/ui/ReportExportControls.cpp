// The controls of the report window, laid out from a table of id, kind, text and place.
#include "ReportExportControls.h"

#include "ControlTable.h"
#include "ReportList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRegularExpressionValidator>

namespace qmk {
namespace {

// Each kind names the widget Create builds and how it sets it up.
enum class K {
    Frame,       // a group box, with or without a caption
    Label,
    Note,        // a label whose text wraps
    Button,
    FilterEdit,  // text centred
    BoundEdit,   // text centred, digits only
    GradeBox,    // a drop-down list
    ResultList,
};

// Each entry gives id, kind, text and place; Create makes the widgets in this order, so every
// frame is made before the controls placed over it and, as later siblings stack above earlier ones
// in Qt, lies below them. Label 1067 starts at "0" between "当前显示" and "条记录。".
constexpr ControlPlacement<K> kControls[] = {
    {1066, K::Frame, "", {8, 6, 640, 586}},
    {1177, K::Frame, "当前数据", {16, 500, 624, 84}},
    {1175, K::Frame, "筛选", {656, 6, 216, 536}},
    {1179, K::Frame, "", {664, 60, 202, 42}},
    {1180, K::Frame, "", {664, 106, 202, 42}},
    {1181, K::Frame, "", {664, 152, 202, 42}},
    {1182, K::Frame, "分数段", {664, 198, 202, 58}},
    {1183, K::Frame, "排序方式", {664, 262, 202, 112}},
    {1184, K::Frame, "", {672, 282, 186, 84}},
    {1059, K::ResultList, "", {16, 26, 624, 420}},
    {1176, K::Note,
     "    备注：列表中默认显示最近一次的以年级为单位的阅卷结果，用做考试结果分析报表的导出。"
     "也可以查看之前的其他年级的阅卷结果。",
     {16, 452, 624, 42}},
    {1099, K::Button, "导出正答率", {48, 530, 160, 34}},
    {1100, K::Button, "导出未涂率", {248, 530, 160, 34}},
    {1101, K::Button, "导出缺考情况", {448, 530, 160, 34}},
    {1178, K::Label, "年级：", {670, 32, 42, 20}},
    {1008, K::GradeBox, "", {712, 28, 96, 26}},
    {1071, K::Button, "查看", {814, 28, 50, 26}},
    {1185, K::Label, "班级：", {670, 76, 42, 20}},
    {1060, K::FilterEdit, "", {712, 72, 96, 24}},
    {1063, K::Button, "查看", {814, 71, 50, 26}},
    {1186, K::Label, "考号：", {670, 122, 42, 20}},
    {1061, K::FilterEdit, "", {712, 118, 96, 24}},
    {1064, K::Button, "查看", {814, 117, 50, 26}},
    {1187, K::Label, "姓名：", {670, 168, 42, 20}},
    {1062, K::FilterEdit, "", {712, 164, 96, 24}},
    {1065, K::Button, "查看", {814, 163, 50, 26}},
    {1113, K::BoundEdit, "", {672, 222, 62, 24}},
    {1188, K::Label, "-", {738, 224, 12, 20}},
    {1114, K::BoundEdit, "", {750, 222, 58, 24}},
    {1073, K::Button, "查看", {814, 221, 50, 26}},
    {1068, K::Button, "按年级", {682, 294, 80, 28}},
    {1069, K::Button, "按分数", {770, 294, 80, 28}},
    {1072, K::Button, "按考号", {682, 328, 80, 28}},
    {1070, K::Button, "导出当前显示数据", {664, 384, 202, 34}},
    {1189, K::Label, "当前显示", {670, 430, 56, 20}},
    {1067, K::Label, "0", {728, 430, 48, 20}},
    {1190, K::Label, "条记录。", {778, 430, 60, 20}},
    {1, K::Button, "关闭", {772, 552, 92, 32}},
};

// The order in which a size change moves the controls.
constexpr int kResized[] = {1066, 1059, 1176, 1177, 1099, 1100, 1101, 1175, 1178, 1008, 1060, 1071, 1179,
                            1180, 1181, 1182, 1183, 1184, 1185, 1063, 1186, 1061, 1064, 1187, 1062, 1065,
                            1113, 1114, 1073, 1188, 1068, 1069, 1072, 1070, 1189, 1190, 1067, 1};

// Shared by both edit kinds: the filter edits and the score bound edits show their text centred.
QLineEdit* CentredEdit(QWidget* client)
{
    auto* edit = new QLineEdit(client);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// Handed to PlaceControl as the factory for every table row; each widget gets `client` as its
// parent, so Qt deletes them along with it.
QWidget* Create(K kind, const QString& text, QWidget* client)
{
    switch (kind) {
    case K::Frame: return new QGroupBox(text, client);
    case K::Label: return new QLabel(text, client);
    case K::Note: {
        auto* note = new QLabel(text, client);
        note->setWordWrap(true);
        return note;
    }
    case K::Button: return new QPushButton(text, client);
    case K::FilterEdit: return CentredEdit(client);
    case K::BoundEdit: {
        QLineEdit* edit = CentredEdit(client);
        // The validator is parented to the edit and must match the whole text: digits only, and
        // empty is allowed, so a bound can be cleared.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case K::GradeBox: return new QComboBox(client);
    case K::ResultList: {
        // The result list shows grid lines and lets one item be selected at a time.
        auto* list = new ReportList(client);
        list->setShowGrid(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        return list;
    }
    }
    // Reached only by a value outside the enumerators listed above.
    return nullptr;
}

} // namespace

std::vector<int> ReportResizedControls()
{
    // A copy of kResized: the control ids in the order a size change moves them.
    return {std::begin(kResized), std::end(kResized)};
}

void CreateReportControls(QWidget* client)
{
    // Each control is made and placed in kControls order.
    for (const ControlPlacement<K>& row : kControls)
        PlaceControl(row, client, Create);
}

} // namespace qmk
