// The software update window: the installed name and version, and the check for a newer one.
#include "SoftwareUpdateDlg.h"

#include "Download.h"
#include "MessageBox.h"
#include "WidgetIds.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Every field here is display-only: the user reads the installed values but cannot change them,
// and the field is tagged with its numeric id.
QLineEdit* MakeField(QWidget* parent, int id)
{
    auto* field = new QLineEdit(parent);
    qmk::WithId(field, id);
    field->setReadOnly(true);
    return field;
}

// QString::fromStdString reads the bytes as UTF-8, so every string from the update code is taken
// to be UTF-8.
QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The two fields are filled once, from ReadInstalledVersion at the end of set-up. OnCheckUpdate
// later reads them back, so what they show is exactly what the check compares against.
CSoftwareUpdateDlg::CSoftwareUpdateDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD175"));
    setWindowTitle(QStringLiteral("软件更新"));

    m_softName = MakeField(this, 1132);
    m_version = MakeField(this, 1133);
    auto* check = new QPushButton(QStringLiteral("检查更新"), this);
    qmk::WithId(check, 1134);
    connect(check, &QPushButton::clicked, this, &CSoftwareUpdateDlg::OnCheckUpdate);
    // OK and Cancel exist but are hidden: the window closes by its close box or Esc.
    for (const auto& [id, text] : {std::pair{1, "确定"}, std::pair{2, "取消"}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        qmk::WithId(button, id);
        button->hide();
    }

    auto* group = new QGroupBox(this);
    auto* fields = new QGridLayout(group);
    fields->addWidget(new QLabel(QStringLiteral("当前软件名称："), group), 0, 0);
    fields->addWidget(m_softName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("当前版本号："), group), 1, 0);
    fields->addWidget(m_version, 1, 1);
    fields->addWidget(check, 2, 1, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The width is fixed at 420 and the height is the layout's preferred height.
    resize(420, sizeHint().height());

    const qmk::InstalledVersion installed = qmk::ReadInstalledVersion();
    m_softName->setText(FromUtf8(installed.softName));
    m_version->setText(FromUtf8(installed.version));
}

// A new checker is built on each press. It receives the fields' current text, not a second reading
// of the installed version.
void CSoftwareUpdateDlg::OnCheckUpdate()
{
    qmk::UpdateChecker(DesktopServices()).check(m_softName->text().toStdString(), m_version->text().toStdString());
}

// Binds each of the checker's needs to this window. Files are fetched through DownloadToFile.
// Messages, notes and OK/Cancel questions appear as boxes parented to this dialog. The lambdas
// that capture this rely on the dialog still existing when they run.
qmk::UpdateChecker::Services CSoftwareUpdateDlg::DesktopServices()
{
    return {
        .download = [](const std::string& address, const std::filesystem::path& file) {
            return qmk::DownloadToFile(FromUtf8(address), file);
        },
        .tell = [this](const std::string& text) { qmk::MessageBox(this, FromUtf8(text)); },
        .showNotes = [this](const std::string& notes) {
            qmk::MessageBox(this, FromUtf8(notes), QStringLiteral("更新说明"));
        },
        .confirm = [this](const std::string& question) { return qmk::ConfirmOkCancel(this, FromUtf8(question)); },
        .launch = [](const std::filesystem::path& program) {
            // The program is started detached, in the current directory, so it keeps running after
            // this process ends. The result tells whether the start succeeded.
            return QProcess::startDetached(QString::fromStdString(program.string()), {}, QDir::currentPath());
        },
        // The teacher was told that whatever is open is lost: no saving, no exit handling.
        .exit = [] { std::_Exit(0); },
    };
}
