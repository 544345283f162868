// The student import window: a grade and a source (spreadsheet, CSV file or pasted text) for its roster.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CStudentImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStudentImportDlg(QWidget* parent = nullptr);

    enum Format { kSpreadsheet = 0, kCsv = 1 };

private:
    void OnInitDialog();
    void OnBrowseStudentFile();
    void OnOK();
    void OnImportStudentsExcel();
    void OnImportAsText();
    void OnShowFormatHelp();

    void showMessages(const std::vector<std::string>& messages);

    QComboBox* m_gradeCombo;
    QButtonGroup* m_format;
    QLineEdit* m_pathEdit;
    QPushButton* m_okButton;
    QLabel* m_note;
    std::string m_strGrade;
    std::string m_strPath;
};
