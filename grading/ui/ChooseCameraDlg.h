// IDD 173 "请选择要使用的摄像头": the teacher picks one of several video devices.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class CChooseCameraDlg : public QDialog {
    Q_OBJECT

public:
    // `names` in enumeration order; the list shows them sorted.
    CChooseCameraDlg(QWidget* owner, const std::vector<std::string>& names);

    // The enumeration index of the chosen device; -1 before OK.
    int chosenIndex() const { return m_nChosen; }
    const std::string& chosenName() const { return m_strCameraName; }

    void OnOK();

private:
    QListWidget* m_lstCameras;
    std::string m_strCameraName;
    int m_nChosen = -1;
};
