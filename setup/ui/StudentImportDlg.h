// The student import window: a grade and a source (spreadsheet, CSV file or pasted text) for its roster.
#pragma once

#include "StudentImport.h"

#include <QDialog>
#include <QFutureWatcher>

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

    // Closing the window while a file is read calls the read off: nothing is imported.
    void done(int result) override;

private:
    void OnInitDialog();
    void OnBrowseStudentFile();
    void OnOK();
    void OnImportAsText();
    void OnShowFormatHelp();
    void OnStudentFileRead();

    void readStudentFile(Format format);
    void setReading(bool reading);
    void showMessages(const std::vector<std::string>& messages);

    QComboBox* m_gradeCombo;
    QButtonGroup* m_format;
    QLineEdit* m_pathEdit;
    QPushButton* m_okButton;
    QLabel* m_note;
    std::vector<QWidget*> m_inputs; // all but Cancel, which stays usable while a file is read
    QFutureWatcher<qmk::RosterImport>* m_reading;
    Format m_readFormat = kSpreadsheet;
    std::string m_strGrade;
    std::string m_strPath;
};
