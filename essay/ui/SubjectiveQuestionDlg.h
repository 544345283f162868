// IDD 213 "主观题设置": the alias and full mark of one essay question during a setup.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

// Closes with OK only for a valid full mark and alias; Esc or the close box ends the whole setup.
class CSubjectiveQuestionDlg : public QDialog {
    Q_OBJECT

public:
    CSubjectiveQuestionDlg(int questionNumber, QWidget* parent);

    const std::string& Alias() const { return m_strAlias; }
    const std::string& FullMark() const { return m_strScore; }

private:
    void OnOK();

    QLineEdit* m_edtNumber;
    QLineEdit* m_edtAlias;
    QComboBox* m_cmbScore;
    std::string m_strScore;
    std::string m_strAlias;
};
