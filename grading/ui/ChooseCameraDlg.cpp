// IDD 173 "请选择要使用的摄像头": the teacher picks one of several video devices.
#include "ChooseCameraDlg.h"

#include "DialogButtons.h"
#include "MessageBox.h"
#include "WidgetIds.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

// Each row carries its position in `names` as item data before the list is sorted. OnOK takes only
// a row that is both current and selected, so a row that is merely current, with nothing clicked,
// closes nothing.
CChooseCameraDlg::CChooseCameraDlg(QWidget* owner, const std::vector<std::string>& names) : QDialog(owner)
{
    setObjectName(QStringLiteral("IDD173"));
    setWindowTitle(QStringLiteral("请选择要使用的摄像头"));
    auto* group = new QGroupBox(QStringLiteral("视频设备列表"), this);
    m_lstCameras = new QListWidget(group);
    qmk::WithId(m_lstCameras, 1120);
    // Two identical cameras share a name, so each row keeps its device's index.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(names[i]), m_lstCameras);
        item->setData(Qt::UserRole, i);
    }
    // sortItems orders the rows by text, ascending. Example: names {"USB Cam", "Integrated"}
    // become rows Integrated (data 1) and USB Cam (data 0), so picking the first row returns index
    // 1.
    m_lstCameras->sortItems();
    (new QVBoxLayout(group))->addWidget(m_lstCameras);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    buttons.cancel->hide();  // the close box and Escape cancel
    connect(buttons.ok, &QPushButton::clicked, this, &CChooseCameraDlg::OnOK);
    // The hidden button still rejects, which leaves m_nChosen at -1 and the name empty.
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.box);
}

void CChooseCameraDlg::OnOK()
{
    const QListWidgetItem* item = m_lstCameras->currentItem();
    if (!item || !item->isSelected())
        return;
    m_strCameraName = item->text().toStdString();
    // An empty name keeps the dialog open with a message, and chosenIndex() stays -1.
    if (m_strCameraName.empty()) {
        qmk::MessageBox(this, QStringLiteral("请选择一个视频设备"));
        return;
    }
    // This is the enumeration index kept before sorting, not the row the teacher clicked.
    m_nChosen = item->data(Qt::UserRole).toInt();
    accept();
}
