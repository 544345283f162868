// How many exam-number digits are read from a sheet.
#pragma once

#include <QDialog>

class QLineEdit;
class UpDownButtons;

class CCodeNumDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCodeNumDlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnOK();

    QLineEdit* m_edit;
    UpDownButtons* m_spin;
};
