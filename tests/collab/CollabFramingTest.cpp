// Message bytes and message boundaries, whatever way the bytes arrive.
#include "CollabFramer.h"
#include "Gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qmk::CollabFramer;
using qmk::CollabReader;

// Renders each message type as a line of text so the framing cases can compare plain lists; a
// login reply without a result shows "?".
struct Describer {
    std::string operator()(const qmk::LoginRequest& m) const { return "login " + m.user + "/" + m.password; }
    std::string operator()(const qmk::LoginReply& m) const
    {
        return m.result ? "login reply " + std::to_string(static_cast<int>(*m.result)) : "login reply ?";
    }
    std::string operator()(const qmk::InfoRequest&) const { return "info?"; }
    std::string operator()(const qmk::InfoReply& m) const { return "info " + m.grade + "/" + m.subject; }
    std::string operator()(const qmk::ResultRequest&) const { return "result?"; }
    std::string operator()(const qmk::ResultReply& m) const { return "result " + m.payload; }
};

// Appends the chunks one by one, taking every message that is complete after each.
std::vector<std::string> Frame(CollabReader reader, const std::vector<std::string>& chunks, std::size_t* buffered)
{
    // One framer takes every chunk in turn, so bytes left after one chunk join the next.
    CollabFramer framer(reader);
    std::vector<std::string> messages;
    for (const std::string& chunk : chunks) {
        framer.Append(chunk);
        // Next() is called until it has no complete message, since one chunk may hold several.
        while (const auto message = framer.Next())
            messages.push_back(std::visit(Describer{}, *message));
    }
    *buffered = framer.Buffered();
    return messages;
}

TEST(CollabCodec, TwoDigitLengthPadsBelowTen)
{
    EXPECT_EQ(qmk::TwoDigitLength(0), "00");
    EXPECT_EQ(qmk::TwoDigitLength(9), "09");
    EXPECT_EQ(qmk::TwoDigitLength(10), "10");
    EXPECT_EQ(qmk::TwoDigitLength(99), "99");
}

TEST(CollabCodec, EncodesEachMessageInItsLayout)
{
    const std::string grade = qmk::ToGbk("高一");
    const std::string subject = qmk::ToGbk("数学");
    // A login is "0001", two two-digit lengths (05 for alice, 06 for secret), then the user and
    // password bytes.
    EXPECT_EQ(qmk::Encode(qmk::LoginRequest{"alice", "secret"}), "00010506alicesecret");
    // A login reply is its code and one result digit: Accepted is 0 and AlreadyLoggedIn 3.
    EXPECT_EQ(qmk::Encode(qmk::LoginReply{qmk::LoginResult::Accepted}), "00010");
    EXPECT_EQ(qmk::Encode(qmk::LoginReply{qmk::LoginResult::AlreadyLoggedIn}), "00013");
    EXPECT_EQ(qmk::Encode(qmk::InfoRequest{}), "0002");
    EXPECT_EQ(qmk::Encode(qmk::ResultRequest{}), "0004");
    // Each GBK word here is 4 bytes, hence "0404".
    EXPECT_EQ(qmk::Encode(qmk::InfoReply{grade, subject}), "00030404" + grade + subject);
    EXPECT_EQ(qmk::Encode(qmk::InfoReply{"grade-ix", "x"}), "00030801grade-ixx");
    // A result reply carries a six-digit length, so an empty file is "0008" + "000000".
    EXPECT_EQ(qmk::Encode(qmk::ResultReply{""}), "0008000000");

    const std::string file(1234, 'r');
    EXPECT_EQ(qmk::Encode(qmk::ResultReply{file}), "0008001234" + file);
    const std::string largest(qmk::kMaxResultPayload, 'r');
    // The largest payload still fits the six digits as 999999.
    EXPECT_EQ(qmk::Encode(qmk::ResultReply{largest}), "0008999999" + largest);
}

TEST(CollabCodec, RefusesWhatItsLengthFieldsCannotCarry)
{
    // A 100-byte field cannot fit a two-digit length, a payload one past the maximum cannot fit
    // six digits, and a reply without a result has no digit to write.
    EXPECT_FALSE(qmk::Encode(qmk::LoginRequest{std::string(100, 'u'), "pw"}));
    EXPECT_FALSE(qmk::Encode(qmk::InfoReply{"g", std::string(100, 's')}));
    EXPECT_FALSE(qmk::Encode(qmk::ResultReply{std::string(qmk::kMaxResultPayload + 1, 'r')}));
    EXPECT_FALSE(qmk::Encode(qmk::LoginReply{std::nullopt}));
}

struct FramingCase {
    const char* name;
    CollabReader reader;
    std::vector<std::string> chunks;
    std::vector<std::string> messages;
    std::size_t buffered;
};

TEST(CollabFramer, CutsMessagesByTheirLengthFields)
{
    // In "000199" the lengths ask for 99 + 99 bytes, none come, and all 6 bytes stay buffered. A
    // non-digit length byte counts as 0, so "x5" is 05. An unknown code, a reply code sent to the
    // server, a request code sent to the client or a result length that is not six digits discards
    // everything buffered, including the "0002" behind "0009". A code cut to "000" waits, leaving
    // 3 bytes.
    const FramingCase cases[] = {
        {"whole login", CollabReader::Server, {"00010506alicesecret"}, {"login alice/secret"}, 0},
        {"login split in the lengths", CollabReader::Server, {"000105", "06alic", "esecret"}, {"login alice/secret"}, 0},
        {"two requests in one receive", CollabReader::Server, {"00020004"}, {"info?", "result?"}, 0},
        {"login then request together", CollabReader::Server, {"00010302bobpw0004"}, {"login bob/pw", "result?"}, 0},
        {"lengths promise more than came", CollabReader::Server, {"000199"}, {}, 6},
        {"a byte that is no digit counts 0", CollabReader::Server, {"0001xx00"}, {"login /"}, 0},
        {"each length byte counts alone", CollabReader::Server, {"0001x500alice"}, {"login alice/"}, 0},
        {"unknown code discards the buffer", CollabReader::Server, {"0009abc0002"}, {}, 0},
        {"a reply code sent to the server", CollabReader::Server, {"00030000"}, {}, 0},
        {"after a discard the next receive frames", CollabReader::Server, {"0009", "0002"}, {"info?"}, 0},
        {"short code waits", CollabReader::Server, {"0002", "000"}, {"info?"}, 3},
        {"accepted login reply", CollabReader::Client, {"00010"}, {"login reply 0"}, 0},
        {"login reply out of range", CollabReader::Client, {"00019"}, {"login reply ?"}, 0},
        {"empty result file", CollabReader::Client, {"0008000000"}, {"result "}, 0},
        {"result over three receives", CollabReader::Client, {"00080", "00005ab", "cde"}, {"result abcde"}, 0},
        {"result length not six digits", CollabReader::Client, {"00080000x5abcde"}, {}, 0},
        {"information reply", CollabReader::Client, {"00030201g1s"}, {"info g1/s"}, 0},
        {"a request code sent to the client", CollabReader::Client, {"0004"}, {}, 0},
    };
    for (const FramingCase& c : cases) {
        std::size_t buffered = 0;
        // Checks the message list and also what stays buffered, so a case that takes too many or
        // too few bytes fails even when its messages match.
        EXPECT_EQ(Frame(c.reader, c.chunks, &buffered), c.messages) << c.name;
        EXPECT_EQ(buffered, c.buffered) << c.name;
    }
}

// The longest result reply, cut into receives of 4 KB or of 64 KB, is taken whole once its last byte came,
// and what follows it is the next message.
TEST(CollabFramer, TakesTheLongestResultReplyOverManyReceives)
{
    // The last byte is changed to 'z', so a payload cut short or shifted by one would not compare
    // equal.
    std::string payload(qmk::kMaxResultPayload, 'r');
    payload.back() = 'z';
    const std::string reply = "0008999999" + payload;
    // 4096-byte receives need hundreds of appends; kMaxCollabMessage-sized ones need only a few.
    for (const std::size_t receive : {std::size_t{4096}, qmk::kMaxCollabMessage}) {
        CollabFramer framer(CollabReader::Client);
        for (std::size_t taken = 0; taken < reply.size(); taken += receive) {
            // Checked before each append, so nothing may come out while even the final piece is
            // missing.
            EXPECT_FALSE(framer.Next()) << receive << " " << taken;
            framer.Append(std::string_view(reply).substr(taken, receive));
        }
        // A login reply follows at once; getting it whole after the result shows the framer
        // stopped exactly at the payload's end.
        framer.Append("00010");
        const auto result = framer.Next();
        ASSERT_TRUE(result) << receive;
        EXPECT_TRUE(std::get<qmk::ResultReply>(*result).payload == payload) << receive;
        EXPECT_TRUE(std::holds_alternative<qmk::LoginReply>(framer.Next().value())) << receive;
        EXPECT_EQ(framer.Buffered(), 0u) << receive;
    }
}

TEST(CollabFramer, ReadsEveryFieldFromTheReceivedBytesOnly)
{
    // The lengths call for 8 + 99 + 99 bytes; one byte short nothing is taken, the last byte completes it.
    const std::string user(99, 'u');
    const std::string password(99, 'p');
    CollabFramer framer(CollabReader::Server);
    // 8 + 99 + 98 bytes: one short of what the lengths ask for.
    framer.Append("00019999" + user + password.substr(0, 98));
    EXPECT_FALSE(framer.Next());
    framer.Append("p");
    const auto message = framer.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(std::get<qmk::LoginRequest>(*message).user, user);
    EXPECT_EQ(std::get<qmk::LoginRequest>(*message).password, password);
}

} // namespace
