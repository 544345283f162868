// Downloads from a loopback HTTP server: the cache-defeating query, and every kind of failure.
#include "Download.h"
#include "DownloadTestServer.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qmk;
using namespace std::chrono_literals;

TEST(Download, WritesTheBodyAndAsksWithATickQuery)
{
    ScopedWorkDir dir;
    DownloadTestServer server;
    server.answer("/v.ini", "[version]\r\nversion=V2.0\r\n");
    // The address ends in a slash, so appending "v.ini" asks for /v.ini, the path given to answer.
    ASSERT_TRUE(DownloadToFile(server.address() + "v.ini", dir.path() / "v.ini"));
    EXPECT_EQ(ReadFileBytes(dir.path() / "v.ini"), "[version]\r\nversion=V2.0\r\n");
    ASSERT_EQ(server.requests().size(), 1);
    // The whole recorded target must be that path plus one skq parameter of digits only.
    EXPECT_TRUE(QRegularExpression("^/v\\.ini\\?skq=\\d+$").match(server.requests()[0]).hasMatch())
        << server.requests()[0].toStdString();
}

TEST(Download, FailuresLeaveAnExistingFileAlone)
{
    DownloadTestServer server;
    // The server reads requests for this path but never writes back, so only the 500 ms time-out
    // below ends that download.
    server.stall("/slow.ini");
    const struct {
        const char* name;
        QString address;
    } cases[] = {
        {"not found", server.address() + "missing.ini"},
        {"no answer within the time-out", server.address() + "slow.ini"},
        {"nothing listens", DownloadTestServer::closedAddress() + "v.ini"},
        {"not an address", QStringLiteral("v.ini")},
    };
    for (const auto& c : cases) {
        ScopedWorkDir dir;
        // Each case starts from a file holding "old", so a failed download that truncated or
        // replaced it shows in the read-back.
        dir.write("v.ini", "old");
        EXPECT_FALSE(DownloadToFile(c.address, dir.path() / "v.ini", 500ms)) << c.name;
        EXPECT_EQ(ReadFileBytes(dir.path() / "v.ini"), "old") << c.name;
    }
}

TEST(Download, TickQueryJoinsAnExistingQuery)
{
    // With no query the tick joins after "?", with one after "&": 7 on "get?f=v.ini" gives
    // "get?f=v.ini&skq=7".
    EXPECT_EQ(WithTickQuery("http://h/v.ini", 42), "http://h/v.ini?skq=42");
    EXPECT_EQ(WithTickQuery("http://h/get?f=v.ini", 7), "http://h/get?f=v.ini&skq=7");
}
