// The collaboration messages between two copies of the program: their codes, layouts and limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qmk {

// Older peers read one receive of at most this many bytes as one message: a message no longer than this
// goes out in one write.
inline constexpr std::size_t kMaxCollabMessage = 65535;
inline constexpr std::size_t kResultReplyHeader = 10; // "0008" and the six-digit length
// The most bytes of result file the six-digit length can state. A reply longer than one older peer's
// receive is taken by further receives until it holds the length it stated.
inline constexpr std::size_t kMaxResultPayload = 999'999;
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

using CollabMessage = std::variant<LoginRequest, LoginReply, InfoRequest, InfoReply, ResultRequest, ResultReply>;

// "0" and the digit below 10, the number itself from 10 to 99.
std::string TwoDigitLength(int n);

// The bytes of a message; nothing when a field does not fit its length field (a text over 99 bytes, a
// payload over 999,999 bytes) or the message is never sent (a login reply without a result).
std::optional<std::string> Encode(const CollabMessage& message);

} // namespace qmk
