// The software update window: the installed version shown, and the check wired to the network.
#include "DownloadTestServer.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "ScopedWorkDir.h"
#include "SoftwareUpdateDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmk;

namespace {

// Looks up the line edit by object name in the dialog and returns its text.
QString FieldText(const QDialog& dialog, const char* id)
{
    return dialog.findChild<QLineEdit*>(id)->text();
}

} // namespace

TEST(SoftwareUpdateDlg, ShowsTheInstalledVersionOrThatItIsUnknown)
{
    // The two fields fail on their own: a file without the version key still shows its name, and
    // only the version shows the failure text.
    const struct {
        const char* name;
        const char* versionIni; // nullptr: no file
        const char* softName;
        const char* version;
    } cases[] = {
        {"installed", "[softname]\r\nsoftname=Tavrin摄像头阅卷系统\r\n[version]\r\nversion=V1.76\r\n", "Tavrin摄像头阅卷系统",
         "V1.76"},
        {"no version.ini", nullptr, "获取信息失败", "获取信息失败"},
        {"no version key", "[softname]\r\nsoftname=QMK\r\n", "QMK", "获取信息失败"},
    };
    for (const auto& c : cases) {
        // Each case gets its own work directory, so an earlier case's version.ini can't leak into
        // a case that has none.
        ScopedWorkDir dir;
        // version.ini is written GBK-encoded; the dialog must decode it to show the names
        // correctly.
        if (c.versionIni)
            dir.write("version.ini", ToGbk(c.versionIni));
        CSoftwareUpdateDlg dialog;
        EXPECT_EQ(dialog.objectName(), "IDD175");
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("软件更新"));
        EXPECT_EQ(FieldText(dialog, "1132"), QString::fromUtf8(c.softName)) << c.name;
        EXPECT_EQ(FieldText(dialog, "1133"), QString::fromUtf8(c.version)) << c.name;
    }
}

// The server offers the same version as the one installed. So a reachable location yields the
// "already newest" message, and a closed address yields the network-failure message.
TEST(SoftwareUpdateDlg, CheckReportsTheAnswerOfTheUpdateLocation)
{
    ScopedWorkDir dir;
    DownloadTestServer server;
    server.answer("/qmkversion.ini", "[version]\r\nversion=V1.76\r\n");
    dir.write("version.ini", ToGbk("[softname]\r\nsoftname=Tavrin摄像头阅卷系统\r\n[version]\r\nversion=V1.76\r\n"));
    const struct {
        QString location;
        QString message;
    } cases[] = {
        {server.address(), QStringLiteral("V1.76已经为最新版本，无需升级。")},
        {DownloadTestServer::closedAddress(), QStringLiteral("网络链接失败")},
    };
    for (const auto& c : cases) {
        // qmk.ini is rewritten before each dialog is made, pointing the update location at this
        // case's address.
        dir.write("qmk.ini", "[Update]\r\nlocation=" + c.location.toStdString() + "\r\n");
        CSoftwareUpdateDlg dialog;
        // Records message-box texts; each click must raise exactly one message.
        ScopedMessageRecorder messages;
        QTest::mouseClick(dialog.findChild<QPushButton*>("1134"), Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.location.toStdString();
    }
}
