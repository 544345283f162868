// The software update window: the installed name and version, and the check for a newer one.
#pragma once

#include "UpdateChecker.h"

#include <QDialog>

class QLineEdit;

class CSoftwareUpdateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSoftwareUpdateDlg(QWidget* parent = nullptr);

private:
    void OnCheckUpdate();
    qmk::UpdateChecker::Services DesktopServices();

    QLineEdit* m_softName;
    QLineEdit* m_version;
};
