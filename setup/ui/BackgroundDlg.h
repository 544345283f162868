// Whether closing certain windows switches the main window back to its first background picture.
#pragma once

#include <QDialog>

class QButtonGroup;

class CBackgroundDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBackgroundDlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnOK();

    QButtonGroup* m_radios;
    int m_nRadio = 0; // 0 "启用", 1 "关闭"
};
