// Message boundaries from the length fields, one rule per code and reader.
#include "CollabFramer.h"

#include "CNumbers.h"

#include <algorithm>
#include <iterator>

namespace qmk {

namespace {

constexpr std::size_t kCodeLength = 4;
constexpr std::size_t kTwoTextHeader = 8; // code and two two-digit lengths
constexpr std::size_t kLoginReplyLength = 5;

struct Cut {
    enum Status { Incomplete, Malformed, Complete } status = Incomplete;
    CollabMessage message{};
    std::size_t length = 0; // what the message takes
};

// A byte of a two-digit length counts on its own, and a byte that is no digit counts 0, as older
// peers read it.
std::size_t DigitValue(char c)
{
    return c >= '0' && c <= '9' ? static_cast<std::size_t>(c - '0') : 0;
}

template <class Message>
Cut TwoTexts(std::string_view bytes)
{
    if (bytes.size() < kTwoTextHeader)
        return {};
    const std::size_t first = DigitValue(bytes[4]) * 10 + DigitValue(bytes[5]);
    const std::size_t second = DigitValue(bytes[6]) * 10 + DigitValue(bytes[7]);
    const std::size_t length = kTwoTextHeader + first + second;
    if (bytes.size() < length)
        return {};
    return {Cut::Complete,
            Message{std::string(bytes.substr(kTwoTextHeader, first)),
                    std::string(bytes.substr(kTwoTextHeader + first, second))},
            length};
}

template <class Message>
Cut CodeOnly(std::string_view)
{
    return {Cut::Complete, Message{}, kCodeLength};
}

Cut LoginReplyCut(std::string_view bytes)
{
    if (bytes.size() < kLoginReplyLength)
        return {};
    const char digit = bytes[4];
    LoginReply reply;
    if (digit >= '0' && digit <= '3')
        reply.result = static_cast<LoginResult>(digit - '0');
    return {Cut::Complete, reply, kLoginReplyLength};
}

Cut ResultReplyCut(std::string_view bytes)
{
    if (bytes.size() < kResultReplyHeader)
        return {};
    const std::string_view digits = bytes.substr(kCodeLength, kResultReplyHeader - kCodeLength);
    if (!AllDigits(digits))
        return {Cut::Malformed};
    std::size_t length = 0;
    for (char c : digits)
        length = length * 10 + DigitValue(c);
    if (bytes.size() < kResultReplyHeader + length)
        return {};
    return {Cut::Complete, ResultReply{std::string(bytes.substr(kResultReplyHeader, length))},
            kResultReplyHeader + length};
}

struct Rule {
    CollabReader reader;
    std::string_view code;
    Cut (*cut)(std::string_view bytes);
};

constexpr Rule kRules[] = {
    {CollabReader::Server, "0001", TwoTexts<LoginRequest>},
    {CollabReader::Server, "0002", CodeOnly<InfoRequest>},
    {CollabReader::Server, "0004", CodeOnly<ResultRequest>},
    {CollabReader::Client, "0001", LoginReplyCut},
    {CollabReader::Client, "0003", TwoTexts<InfoReply>},
    {CollabReader::Client, "0008", ResultReplyCut},
};

const Rule* FindRule(CollabReader reader, std::string_view code)
{
    const auto found = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&](const Rule& rule) { return rule.reader == reader && rule.code == code; });
    return found == std::end(kRules) ? nullptr : found;
}

} // namespace

void CollabFramer::Append(std::string_view bytes)
{
    // Messages taken are dropped here, once per receive rather than once per message.
    m_buffer.erase(0, m_head);
    m_head = 0;
    m_buffer.append(bytes);
}

std::optional<CollabMessage> CollabFramer::Next()
{
    const std::string_view waiting = std::string_view(m_buffer).substr(m_head);
    if (waiting.size() < kCodeLength)
        return std::nullopt;
    const Rule* rule = FindRule(m_reader, waiting.substr(0, kCodeLength));
    // A code this reader does not know leaves nothing to find the next message by.
    Cut cut = rule ? rule->cut(waiting) : Cut{Cut::Malformed};
    switch (cut.status) {
    case Cut::Incomplete:
        return std::nullopt;
    case Cut::Malformed:
        m_buffer.clear();
        m_head = 0;
        return std::nullopt;
    case Cut::Complete:
        break;
    }
    m_head += cut.length;
    return std::move(cut.message);
}

} // namespace qmk
