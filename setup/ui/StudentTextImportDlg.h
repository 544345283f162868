// Pasted or typed students, one per line, made into the grade's roster.
#pragma once

#include "StudentImport.h"

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;

class CStudentTextImportDlg : public QDialog {
    Q_OBJECT
public:
    CStudentTextImportDlg(const std::string& grade, QWidget* parent);

    // What to tell the user once the window has closed with OK (the roster is written by then).
    const std::vector<std::string>& outcomeMessages() const { return m_outcome; }

private:
    void OnSeparatorChanged(int separator);
    void OnOK();

    std::string m_strGrade;
    QPlainTextEdit* m_textEdit;
    QLabel* m_example;
    QButtonGroup* m_separators;
    qmk::TextSeparator m_separator = qmk::TextSeparator::Tab;
    std::vector<std::string> m_outcome;
};
