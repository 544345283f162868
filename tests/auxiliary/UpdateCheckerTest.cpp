// The update check against a loopback HTTP server, with the questions, the updater and the exit recorded.
#include "Download.h"
#include "DownloadTestServer.h"
#include "Gbk.h"
#include "ScopedWorkDir.h"
#include "UpdateChecker.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qmk;
using namespace std::chrono_literals;

namespace {

// Matches the softname in the test's version.ini, and serves as the key under [UpdateVersionFile].
const std::string kSoftName = "Tavrin摄像头阅卷系统";

// One list per checker hook, filled in call order, so each test can check both what happened and
// how often.
struct Outcome {
    std::vector<std::string> told;
    std::vector<std::string> questions;
    std::vector<std::string> notes;
    std::vector<std::filesystem::path> launched;
    bool exited = false;
};

// Runs one check; the teacher answers the question with `agree`, the updater starts when `canLaunch`.
Outcome Check(const std::string& installed, bool agree = true, bool canLaunch = true,
              const std::string& softName = kSoftName)
{
    Outcome outcome;
    // Downloads go over real HTTP with a two-second limit. Every other hook only records, and
    // confirm and launch answer with the given flags.
    UpdateChecker checker({
        .download = [](const std::string& address, const std::filesystem::path& file) {
            return DownloadToFile(QString::fromStdString(address), file, 2s);
        },
        .tell = [&](const std::string& text) { outcome.told.push_back(text); },
        .showNotes = [&](const std::string& notes) { outcome.notes.push_back(notes); },
        .confirm = [&](const std::string& question) {
            outcome.questions.push_back(question);
            return agree;
        },
        .launch = [&](const std::filesystem::path& program) {
            outcome.launched.push_back(program);
            return canLaunch;
        },
        .exit = [&] { outcome.exited = true; },
    });
    // The outcome is read as soon as check returns, so every hook has to have run by then.
    checker.check(softName, installed);
    return outcome;
}

// Each test gets its own work directory and loopback server. SetUp points the update location at
// that server.
class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { settings("location=" + server.address().toStdString()); }

    // qmk.ini with the [Update] lines given, then the other sections given.
    void settings(const std::string& update, const std::string& more = "") const
    {
        // Overwrites qmk.ini in GBK: the [Update] lines first, then any further sections given.
        dir.write("qmk.ini", ToGbk("[Update]\r\n" + update + "\r\n" + more));
    }

    ScopedWorkDir dir;
    DownloadTestServer server;
};

// The question expected when the server offers V1.80 over the installed V1.76.
const std::string kNewer = "最新版本为：V1.80,点击确定开始升级。注意：软件主程序将会关闭，本次阅卷信息将会丢失。";

} // namespace

// An equal version gives a single message, no question, and exactly one request. That request must
// start with the version file path and a skq query.
TEST_F(UpdateCheckerTest, SameVersionSaysSoAndOffersNothing)
{
    server.answer("/qmkversion.ini", "[version]\r\nversion=V1.76\r\n");
    const Outcome outcome = Check("V1.76");
    EXPECT_EQ(outcome.told, std::vector<std::string>{"V1.76已经为最新版本，无需升级。"});
    EXPECT_TRUE(outcome.questions.empty());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].startsWith("/qmkversion.ini?skq="));
}

TEST_F(UpdateCheckerTest, NewerVersionShowsNotesStartsTheUpdaterAndEnds)
{
    server.answer("/qmkversion.ini", "[version]\r\nversion=V1.80\r\n");
    // The notes carry blank lines; the expected notes below have each CRLF CRLF pair reduced to
    // one CRLF.
    server.answer("/updateinfo.txt", QByteArray::fromStdString(ToGbk("修正了考号识别\r\n\r\n新增语音播报\r\n\r\n")));
    const Outcome outcome = Check("V1.76");
    EXPECT_EQ(outcome.questions, std::vector<std::string>{kNewer});
    EXPECT_EQ(outcome.notes, std::vector<std::string>{"修正了考号识别\r\n新增语音播报\r\n"});
    EXPECT_TRUE(outcome.told.empty());
    // With no updater key, the updater launched is "update" in the work directory. The program
    // exits only after that launch succeeds.
    EXPECT_EQ(outcome.launched, std::vector<std::filesystem::path>{dir.path() / "update"});
    EXPECT_TRUE(outcome.exited);
    // The second request fetches the release notes, again with a skq query.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[1].startsWith("/updateinfo.txt?skq="));
}

TEST_F(UpdateCheckerTest, TheTeacherOrTheUpdaterCanStopTheUpdate)
{
    server.answer("/qmkversion.ini", "[version]\r\nversion=V1.80\r\n");

    // Declining the question stops everything after it: no notes, no launch, no message, no exit.
    const Outcome cancelled = Check("V1.76", /*agree=*/false);
    EXPECT_EQ(cancelled.questions.size(), 1u);
    EXPECT_TRUE(cancelled.notes.empty() && cancelled.launched.empty() && cancelled.told.empty());
    EXPECT_FALSE(cancelled.exited);

    // No release notes on the server, and no updater: both said, and the program keeps running.
    settings("location=" + server.address().toStdString() + "\r\nupdater=/opt/qmk/updater");
    // The updater key overrides the default updater path. Missing notes are reported first but
    // don't stop the launch. The failed launch is reported with the configured path, and the
    // program keeps running.
    const Outcome failed = Check("V1.76", /*agree=*/true, /*canLaunch=*/false);
    ASSERT_EQ(failed.told.size(), 2u);
    EXPECT_EQ(failed.told[0], "下载更新信息失败");
    EXPECT_NE(failed.told[1].find("/opt/qmk/updater"), std::string::npos) << failed.told[1];
    EXPECT_EQ(failed.launched, std::vector<std::filesystem::path>{"/opt/qmk/updater"});
    EXPECT_FALSE(failed.exited);
}

// A page that isn't an ini file, an empty version value, a missing file and a closed port all end
// the same way: one network-failure message, no question, no exit.
TEST_F(UpdateCheckerTest, AnswersThatAreNotAVersionFileFailTheCheck)
{
    server.answer("/nokey.ini", "<html>Welcome to the hotel network</html>");
    server.answer("/emptykey.ini", "[version]\r\nversion=\r\n");
    const struct {
        const char* name;
        const char* versionFile;
        bool reachable;
    } cases[] = {
        {"missing key", "nokey.ini", true},
        {"empty key", "emptykey.ini", true},
        {"not on the server", "absent.ini", true},
        {"server unreachable", "qmkversion.ini", false},
    };
    for (const auto& c : cases) {
        const QString location = c.reachable ? server.address() : DownloadTestServer::closedAddress();
        // [UpdateVersionFile] maps the software name to the version file requested from the
        // server.
        settings("location=" + location.toStdString(), "[UpdateVersionFile]\r\n" + kSoftName + "=" + c.versionFile);
        const Outcome outcome = Check("V1.76");
        EXPECT_EQ(outcome.told, std::vector<std::string>{"网络链接失败"}) << c.name;
        EXPECT_TRUE(outcome.questions.empty()) << c.name;
        EXPECT_FALSE(outcome.exited) << c.name;
    }
}

TEST_F(UpdateCheckerTest, WithoutAVersionFileForTheNameNothingHappens)
{
    // "获取信息失败" is what a missing version.ini gives; an unsafe configured name counts as none.
    settings("location=" + server.address().toStdString(), "[UpdateVersionFile]\r\n" + kSoftName + "=../qmk.ini");
    // Neither the failure name nor a name mapped to a relative parent path may give a message, ask
    // a question or send any request.
    for (const std::string& softName : {std::string("获取信息失败"), kSoftName}) {
        const Outcome outcome = Check("V1.76", true, true, softName);
        EXPECT_TRUE(outcome.told.empty() && outcome.questions.empty()) << softName;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(InstalledVersion, ReadsVersionIniOrSaysItFailed)
{
    ScopedWorkDir dir;
    // Read from the current work directory; with no version.ini, both fields are the failure text.
    EXPECT_EQ(ReadInstalledVersion().softName, "获取信息失败");
    EXPECT_EQ(ReadInstalledVersion().version, "获取信息失败");
    dir.write("version.ini", ToGbk("[softname]\r\nsoftname=Tavrin摄像头阅卷系统\r\n[version]\r\nversion=V1.76\r\n"));
    EXPECT_EQ(ReadInstalledVersion().softName, kSoftName);
    EXPECT_EQ(ReadInstalledVersion().version, "V1.76");
}
