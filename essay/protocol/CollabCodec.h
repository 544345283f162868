// The collaboration messages between two copies of the program: their codes, layouts and limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qmk {

// Older peers read one receive of at most this many bytes as one message, so no message may be longer.
inline constexpr std::size_t kMaxCollabMessage = 65535;
inline constexpr std::size_t kResultReplyHeader = 10; // "0008" and the six-digit length
inline constexpr std::size_t kMaxResultPayload = kMaxCollabMessage - kResultReplyHeader;
// A two-digit length field counts at most this many bytes.
inline constexpr std::size_t kMaxTextField = 99;

enum class LoginResult { Accepted = 0, NoSuchAccount = 1, WrongPassword = 2, AlreadyLoggedIn = 3 };

// Texts are GBK bytes as they cross the network.
struct LoginRequest {
    std::string user;
    std::string password;
};
struct LoginReply {
    std::optional<LoginResult> result; // nothing for a digit outside 0..3
};
struct InfoRequest {};
struct InfoReply {
    std::string grade;
    std::string subject;
};
struct ResultRequest {};
struct ResultReply {
    std::string payload; // the server's result file, byte for byte
};
// A result reply announcing more bytes than one message may carry; its bytes are skipped, not kept.
struct OversizedResultReply {
    std::size_t length = 0;
};

using CollabMessage =
    std::variant<LoginRequest, LoginReply, InfoRequest, InfoReply, ResultRequest, ResultReply, OversizedResultReply>;

// "0" and the digit below 10, the number itself from 10 to 99.
std::string TwoDigitLength(int n);

// The bytes of a message, written in one write; nothing when a field does not fit its length field
// (a text over 99 bytes, a payload over one message) or the message is never sent (an oversized reply,
// a login reply without a result).
std::optional<std::string> Encode(const CollabMessage& message);

} // namespace qmk
