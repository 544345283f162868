// A collaboration session serving on 127.0.0.1 from a fresh working directory, for socket tests.
#pragma once

#include "CollabSession.h"
#include "Gbk.h"
#include "RawPeer.h"
#include "ScopedWorkDir.h"
#include "StoredPassword.h"

#include <gtest/gtest.h>

#include <memory>

// Serves grade 高一, subject 数学 and data/高一/result.csv; alice has a hashed password, bob a plain one.
class LoopbackServer : public ::testing::Test {
protected:
    static inline const std::filesystem::path kResultFile = "data/高一/result.csv";

    explicit LoopbackServer(const qmk::CollabServerLimits& limits = {})
        : m_session([] { return qmk::ServedExam{"高一", "数学", kResultFile}; }, limits)
    {
        m_dir.write(kResultFile, resultBytes());
        start();
    }

    void start()
    {
        EXPECT_EQ(m_session.StartServer({{"alice", qmk::HashPassword("secret").value()}, {"bob", "pw"}}, 0,
                                        QHostAddress(QHostAddress::LocalHost)),
                  qmk::CollabSession::StartResult::Listening);
    }

    static std::string resultBytes()
    {
        return qmk::ToGbk("考号,姓名,班级,总分,\r\n1001,张三,1,85.0,\r\n1002,李四,2,90.0,\r\n");
    }
    static std::string resultReply() { return *qmk::Encode(qmk::ResultReply{resultBytes()}); }
    static std::string infoReply() { return "00030404" + qmk::ToGbk("高一数学"); }

    std::unique_ptr<RawPeer> connect() { return std::make_unique<RawPeer>(m_session.ServerPort()); }

    ScopedWorkDir m_dir;
    qmk::CollabSession m_session;
};
