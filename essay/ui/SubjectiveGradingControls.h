// The controls of the essay grading window as a table: id, kind, text and place in the client area.
#pragma once

#include "ControlTable.h"

#include <QRect>
#include <QSize>

#include <span>

class QWidget;

namespace qmk {

enum class ControlKind {
    GroupBox,
    Label,
    CentredLabel,
    Button,
    CheckBox,
    Edit,         // digits only where the table says so
    DigitEdit,
    ComboBox,
    StudentList,
    QuestionList,
    PictureView,
};

using SubjectiveControl = ControlPlacement<ControlKind>;

// The client area the table is laid out in.
inline constexpr QSize kSubjectiveClientSize(1000, 730);

// Frames first, so that the controls inside them are drawn above them; the keypad is not listed here.
std::span<const SubjectiveControl> SubjectiveGradingControls();

// The keypad button of the given grid cell (column 0-2, row 0-3), inside the group box "分值录入".
QRect KeypadButtonRect(int column, int row);

// Creates one control on `client`, named by its id and placed at its rectangle.
QWidget* CreateControl(const SubjectiveControl& row, QWidget* client);

} // namespace qmk
