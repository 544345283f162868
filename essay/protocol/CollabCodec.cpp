// The bytes of each collaboration message.
#include "CollabCodec.h"

#include <cstdio>

namespace qmk {

namespace {

// Code, the two lengths and both texts: the layout of a login request and of an information reply.
std::optional<std::string> TwoTextMessage(std::string_view code, const std::string& first, const std::string& second)
{
    // Each length must fit two digits. For example, user "abc" and a 5-byte password give "0001",
    // "03", "05", then both texts.
    if (first.size() > kMaxTextField || second.size() > kMaxTextField)
        return std::nullopt;
    return std::string(code) + TwoDigitLength(static_cast<int>(first.size()))
        + TwoDigitLength(static_cast<int>(second.size())) + first + second;
}

// std::visit needs one operator per CollabMessage alternative, so a new message type does not
// compile until it has an encoder here.
struct Encoder {
    std::optional<std::string> operator()(const LoginRequest& m) const
    {
        return TwoTextMessage("0001", m.user, m.password);
    }
    std::optional<std::string> operator()(const LoginReply& m) const
    {
        if (!m.result)
            return std::nullopt;
        // The result is a single digit 0..3, making the five bytes a reader expects, such as
        // "00012".
        return "0001" + std::to_string(static_cast<int>(*m.result));
    }
    std::optional<std::string> operator()(const InfoRequest&) const { return "0002"; }
    std::optional<std::string> operator()(const InfoReply& m) const
    {
        return TwoTextMessage("0003", m.grade, m.subject);
    }
    std::optional<std::string> operator()(const ResultRequest&) const { return "0004"; }
    std::optional<std::string> operator()(const ResultReply& m) const
    {
        if (m.payload.size() > kMaxResultPayload)
            return std::nullopt;
        // Eight bytes hold six digits and the terminator. Because the payload is at most 999999
        // bytes, %06zu never writes more than six digits; for example, 1234 gives "001234".
        char length[8];
        std::snprintf(length, sizeof length, "%06zu", m.payload.size());
        return "0008" + std::string(length) + m.payload;
    }
};

} // namespace

std::string TwoDigitLength(int n)
{
    // For example, 7 gives "07" and 42 gives "42".
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::optional<std::string> Encode(const CollabMessage& message)
{
    return std::visit(Encoder{}, message);
}

} // namespace qmk
