// The student list window: view a grade's students, optionally one class, add, delete and save them.
#pragma once

#include "StudentList.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CStudentInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStudentInfoDlg(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void OnViewStudents();
    void OnAddStudent();
    void OnDeleteStudent();
    void OnSaveStudents();
    void OnOK();

    // Takes every field from its control in order; false after a field failed and was reported.
    bool UpdateData();
    std::optional<int> selectedRow() const;
    void showRows();
    void setRow(int row, const StudentEntry& student);
    void showCount();

    QLineEdit* m_classFilterEdit;
    QComboBox* m_gradeCombo;
    QLineEdit* m_nameEdit;
    QLineEdit* m_classEdit;
    QLineEdit* m_codeEdit;
    QTableWidget* m_lstStudent;
    QLabel* m_countLabel;
    QPushButton* m_viewButton;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_saveButton;

    qmk::ClassFilter m_classFilter;
    std::string m_strName;
    int m_nClass = 1;
    std::string m_strCode;
    qmk::StudentList m_students;
};
