// The student list window: view a grade's students, optionally one class, add, delete and save them.
#include "StudentInfoDlg.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "ExamNumber.h"
#include "GroupNameList.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "WidgetIds.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Highest class number UpdateData accepts from the add row's class field, which takes 0 to 99.
constexpr int kMaxClass = 99;
// Byte limit of the exam number, applied both while typing and when UpdateData reads it.
constexpr int kMaxCodeBytes = 11;
constexpr int kColumnWidth = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* MakeEdit(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    qmk::WithId(edit, id);
    return edit;
}

void Message(QWidget* parent, const std::string& text) { qmk::MessageBox(parent, Text(text)); }

} // namespace

CStudentInfoDlg::CStudentInfoDlg(QWidget* parent)
    : QDialog(parent),
      m_classFilterEdit(MakeEdit(1007, this)),
      m_gradeCombo(new QComboBox(this)),
      m_nameEdit(MakeEdit(1010, this)),
      m_classEdit(MakeEdit(1012, this)),
      m_codeEdit(MakeEdit(1009, this)),
      m_lstStudent(new QTableWidget(0, 3, this)),
      m_countLabel(new QLabel(QStringLiteral("0"), this)),
      m_viewButton(MakeIdButton(1051, QStringLiteral("查看"), this)),
      m_addButton(MakeIdButton(1017, QStringLiteral("增加"), this)),
      m_deleteButton(MakeIdButton(1011, QStringLiteral("删除"), this)),
      m_saveButton(MakeIdButton(1002, QStringLiteral("保存"), this))
{
    setObjectName(QStringLiteral("IDD132"));
    setWindowTitle(QStringLiteral("学生信息查看管理"));
    qmk::WithId(m_gradeCombo, 1008);
    qmk::WithId(m_countLabel, 1056);
    qmk::WithId(m_lstStudent, 1013);
    m_lstStudent->setHorizontalHeaderLabels({QStringLiteral("考号"), QStringLiteral("姓名"), QStringLiteral("班级")});
    for (int column = 0; column < 3; ++column)
        m_lstStudent->setColumnWidth(column, kColumnWidth);
    m_lstStudent->verticalHeader()->hide();
    m_lstStudent->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstStudent->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstStudent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstStudent->setShowGrid(true);
    // Limits are counted in GBK bytes, so a Chinese character takes two of them.
    LimitGbkBytes(m_nameEdit, static_cast<int>(qmk::kMaxNameBytes));
    LimitGbkBytes(m_codeEdit, kMaxCodeBytes);
    LimitGbkBytes(m_classFilterEdit, static_cast<int>(qmk::kMaxClassBytes));
    m_classFilterEdit->setText(QStringLiteral("0"));
    m_classEdit->setText(QStringLiteral("1"));
    auto* closeButton = MakeIdButton(1, QStringLiteral("关闭"), this);

    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel(QStringLiteral("年级："), this));
    viewRow->addWidget(m_gradeCombo, 1);
    viewRow->addWidget(new QLabel(QStringLiteral("班级："), this));
    viewRow->addWidget(m_classFilterEdit);
    viewRow->addWidget(m_viewButton);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("当前显示："), this));
    countRow->addWidget(m_countLabel);
    countRow->addWidget(new QLabel(QStringLiteral("条记录"), this));
    countRow->addStretch(1);
    auto* addGrid = new QGridLayout;
    addGrid->addWidget(new QLabel(QStringLiteral("考号："), this), 0, 0);
    addGrid->addWidget(m_codeEdit, 0, 1);
    addGrid->addWidget(new QLabel(QStringLiteral("姓名："), this), 0, 2);
    addGrid->addWidget(m_nameEdit, 0, 3);
    addGrid->addWidget(new QLabel(QStringLiteral("班级："), this), 0, 4);
    addGrid->addWidget(m_classEdit, 0, 5);
    addGrid->addWidget(m_addButton, 0, 6);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_deleteButton);
    buttonRow->addWidget(m_saveButton);
    buttonRow->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(viewRow);
    layout->addWidget(m_lstStudent, 1);
    layout->addLayout(countRow);
    layout->addLayout(addGrid);
    layout->addLayout(buttonRow);

    // Focus entering any of these five fields moves the default button; see eventFilter.
    for (QWidget* field : {static_cast<QWidget*>(m_gradeCombo), static_cast<QWidget*>(m_classFilterEdit),
                           static_cast<QWidget*>(m_codeEdit), static_cast<QWidget*>(m_nameEdit),
                           static_cast<QWidget*>(m_classEdit)})
        field->installEventFilter(this);
    connect(m_viewButton, &QPushButton::clicked, this, &CStudentInfoDlg::OnViewStudents);
    connect(m_addButton, &QPushButton::clicked, this, &CStudentInfoDlg::OnAddStudent);
    connect(m_deleteButton, &QPushButton::clicked, this, &CStudentInfoDlg::OnDeleteStudent);
    connect(m_saveButton, &QPushButton::clicked, this, &CStudentInfoDlg::OnSaveStudents);
    connect(closeButton, &QPushButton::clicked, this, &CStudentInfoDlg::OnOK);
    OnInitDialog();
}

// The grades that have a roster, sorted, none selected.
void CStudentInfoDlg::OnInitDialog()
{
    const auto grades = qmk::GroupNameList::Load(qmk::SettingsFile(), qmk::settings::GradeStudentInfoIn);
    for (const auto& grade : grades.items())
        m_gradeCombo->addItem(Text(grade));
    m_gradeCombo->setCurrentIndex(-1);
}

// Enter views the list while a grade or class is being chosen, and adds while a student is typed.
bool CStudentInfoDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only FocusIn is handled, so when focus moves to the table or a button, the default button
    // stays as last set.
    if (event->type() == QEvent::FocusIn) {
        const bool choosing = watched == m_gradeCombo || watched == m_classFilterEdit;
        (choosing ? m_viewButton : m_addButton)->setDefault(true);
    }
    // The base filter normally lets the event through, so the field still gets its focus.
    return QDialog::eventFilter(watched, event);
}

// The fields are read in this order, and the method stops at the first failure with earlier
// members already updated. For example, class "120" fails the 0 to 99 range after m_classFilter
// and m_strName were already taken.
bool CStudentInfoDlg::UpdateData()
{
    DataExchange exchange(this);
    const auto classFilter = exchange.text(m_classFilterEdit, static_cast<int>(qmk::kMaxClassBytes));
    if (!classFilter)
        return false;
    m_classFilter = qmk::ClassFilter::FromText(*classFilter);
    const auto name = exchange.text(m_nameEdit, static_cast<int>(qmk::kMaxNameBytes));
    if (!name)
        return false;
    m_strName = *name;
    if (!exchange.integerInRange(m_classEdit, 0, kMaxClass, m_nClass))
        return false;
    const auto code = exchange.text(m_codeEdit, kMaxCodeBytes);
    if (!code)
        return false;
    m_strCode = *code;
    return true;
}

// Selection is single-row, so at most one row is selected.
std::optional<int> CStudentInfoDlg::selectedRow() const
{
    const auto rows = m_lstStudent->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front().row();
}

// setRowCount also drops table rows beyond the new size before the rest are refilled from
// m_students.
void CStudentInfoDlg::showRows()
{
    const auto& rows = m_students.rows();
    m_lstStudent->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        setRow(row, rows[static_cast<std::size_t>(row)]);
    showCount();
}

void CStudentInfoDlg::setRow(int row, const StudentEntry& student)
{
    m_lstStudent->setItem(row, 0, new QTableWidgetItem(Text(student.strCode)));
    m_lstStudent->setItem(row, 1, new QTableWidgetItem(Text(student.strName)));
    m_lstStudent->setItem(row, 2, new QTableWidgetItem(Text(student.strClass)));
}

void CStudentInfoDlg::showCount()
{
    m_countLabel->setText(QString::number(m_students.rows().size()));
}

void CStudentInfoDlg::OnViewStudents()
{
    if (!UpdateData())
        return;
    // The list and table are emptied before any check, so a refused or failed view never leaves
    // the previous grade's rows on screen.
    m_students = qmk::StudentList();
    showRows();
    // Adding to or saving a single class would overwrite the grade's roster with that class alone.
    const bool wholeGrade = m_classFilter.takesEveryClass();
    for (QPushButton* button : {m_addButton, m_deleteButton, m_saveButton})
        button->setEnabled(wholeGrade);
    if (!wholeGrade)
        qmk::MessageBox(this, QStringLiteral("注意：只有查看整个年级学生信息时才可以进行添加和删除操作"));
    if (m_gradeCombo->currentIndex() < 0) {
        qmk::MessageBox(this, QStringLiteral("请选择一个年级"));
        return;
    }
    const std::string grade = m_gradeCombo->currentText().toStdString();
    if (grade.empty()) {
        qmk::MessageBox(this, QStringLiteral("年级为必选项"));
        return;
    }
    // Rows are shown even when loading fails, so the table shows whatever m_students holds after
    // load.
    const bool loaded = m_students.load(grade, m_classFilter);
    showRows();
    if (!loaded)
        qmk::MessageBox(this, Text(qmk::RosterReadError(grade)), qmk::kAppCaption, qmk::MsgButtons::Ok,
                        qmk::MsgIcon::Stop);
}

void CStudentInfoDlg::OnAddStudent()
{
    if (!UpdateData())
        return;
    if (m_gradeCombo->currentIndex() < 0) {
        qmk::MessageBox(this, QStringLiteral("尚未选择一个年级"));
        return;
    }
    // A number typed without its leading zeros is stored as the sheets print it, as an import stores it.
    StudentEntry student{qmk::ZeroFilledExamNumber(m_strCode, theApp().m_nCodeNum), m_strName,
                         std::to_string(m_nClass)};
    // CheckAdd returns the text of a refusal, or nothing when the student may be added.
    if (const auto refusal = m_students.CheckAdd(student)) {
        Message(this, *refusal);
        return;
    }
    // insert decides the position from the selected row, and the table inserts at that same index,
    // keeping table rows and m_students rows in step index for index.
    const int row = m_students.insert(student, selectedRow(), m_gradeCombo->currentText().toStdString());
    m_lstStudent->insertRow(row);
    setRow(row, student);
    showCount();
    m_nameEdit->clear();
    m_codeEdit->clear();
    // The class field goes back to "1", its starting value, for the next student.
    m_classEdit->setText(QStringLiteral("1"));
}

void CStudentInfoDlg::OnDeleteStudent()
{
    // A field that fails validation blocks the delete, even though the delete reads no field.
    if (!UpdateData())
        return;
    const auto row = selectedRow();
    if (!row) {
        qmk::MessageBox(this, QStringLiteral("您尚未选择任何一行学生信息"));
        return;
    }
    // The same index is removed from the list and the table, so the two stay in step.
    m_students.removeAt(*row);
    m_lstStudent->removeRow(*row);
    qmk::MessageBox(this, QStringLiteral("删除成功！"));
    showCount();
}

void CStudentInfoDlg::OnSaveStudents()
{
    const auto [saved, message] = m_students.save();
    // The stop icon is shown only when saving failed and the list has rows; with an empty list,
    // the message shows without an icon.
    qmk::MessageBox(this, Text(message), qmk::kAppCaption, qmk::MsgButtons::Ok,
                    saved || m_students.rows().empty() ? qmk::MsgIcon::None : qmk::MsgIcon::Stop);
}

void CStudentInfoDlg::OnOK()
{
    // The background is refreshed before validation, so it happens even when a bad field keeps the
    // window open.
    qmk::RefreshBackground();
    if (UpdateData())
        accept();
}
