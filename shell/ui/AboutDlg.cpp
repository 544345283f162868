// The About box: program icon, name and version.
#include "AboutDlg.h"

#include "ProgramInfo.h"
#include "Settings.h"
#include "WidgetIds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // The dialog is given a fixed object name, as WithId names the controls, so it can be found by
    // name.
    setObjectName(QStringLiteral("IDD100"));
    setWindowTitle(QStringLiteral("关于"));
    auto* icon = new QLabel(this);
    // When the application has no window icon, the style's computer icon is shown instead.
    // InitInstance sets a window icon only when the icon file loads. Either icon is drawn at
    // 32×32.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    // The program name and version are joined by a space. Both are converted from UTF-8 views with
    // explicit lengths, so neither needs a terminating null.
    auto* name = new QLabel(QString::fromUtf8(qmk::kProgramName.data(), qmk::kProgramName.size()) + " "
                                + QString::fromUtf8(qmk::kProgramVersion.data(), qmk::kProgramVersion.size()),
                            this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    qmk::WithId(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::OnOK);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    // Stretch 1 gives the spare width to the name, so the icon keeps its own size.
    row->addWidget(name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // OK sits below the icon-and-name row, aligned to the right.
    layout->addWidget(ok, 0, Qt::AlignRight);
}

// Only OK refreshes the background; Esc and the close box just close.
void CAboutDlg::OnOK()
{
    qmk::RefreshBackground();
    accept();
}
