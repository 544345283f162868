// How many graded sheets pass between two writes of the backup file.
#pragma once

#include <QDialog>

class QLineEdit;
class UpDownButtons;

class CAutoBackupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAutoBackupDlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnOK();

    QLineEdit* m_edit;
    UpDownButtons* m_spin;
};
