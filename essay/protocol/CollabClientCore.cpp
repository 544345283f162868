// Login replies and fetched result files on the client side.
#include "CollabClientCore.h"

#include "FileFailure.h"
#include "TextFile.h"

#include <array>

namespace qmk {

namespace {

// The log text of each login result, in the order of its digit.
constexpr std::array<std::string_view, 4> kLoginTexts = {"验证成功", "账号不存在", "密码错误", "账号已登录"};

} // namespace

std::string FetchUnansweredText()
{
    // Both numbers come from the constants, currently 10 seconds and 999999 bytes, so the text
    // follows any change to them.
    return std::to_string(kResultReplyWait.count()) + "秒内未收到服务端的结果文件："
        + "服务端的结果文件缺失、无法读取或超过" + std::to_string(kMaxResultPayload)
        + "字节时不发送，请查看服务端的协同日志";
}

std::string FetchUnansweredMessage()
{
    return std::to_string(kResultReplyWait.count()) + "秒内未收到服务端的结果文件。服务端的结果文件缺失、无法读取或超过"
        + std::to_string(kMaxResultPayload) + "字节时不发送，原因记在服务端的协同日志中"
        + "（文件过大时，服务端的教师另有提示）。\n"
        + "请服务端的教师先保存这个年级的阅卷结果再重新获取；结果文件过大时，请对方用U盘或共享文件夹把它复制到本机同一年级的"
        + "data文件夹中（本机原有的result.csv请先改名保存）。";
}

std::optional<std::string> CollabClientCore::StartLogin(const std::string& user, const std::string& password)
{
    // Encode refuses a user or password over kMaxTextField bytes. A login is awaited only when
    // bytes were made, so a refused request leaves the flag as it was.
    std::optional<std::string> bytes = Encode(LoginRequest{user, password});
    if (bytes)
        m_loginOutstanding = true;
    return bytes;
}

std::optional<std::string> CollabClientCore::StartFetch()
{
    if (!m_loggedIn)
        return std::nullopt;
    m_fetchOutstanding = true;
    return Encode(ResultRequest{});
}

void CollabClientCore::Receive(std::string_view bytes)
{
    // Bytes are only buffered here; callers then call Next until it gives nothing, and each call
    // takes one message.
    m_framer.Append(bytes);
}

std::optional<ClientStep> CollabClientCore::Next()
{
    const std::optional<CollabMessage> message = m_framer.Next();
    if (!message)
        return std::nullopt;
    if (const auto* login = std::get_if<LoginReply>(&*message))
        return Login(*login);
    if (const auto* result = std::get_if<ResultReply>(&*message))
        return Fetched(*result);
    // Any other message, such as an InfoReply, yields an empty step rather than nothing, so the
    // caller's loop keeps calling Next for further buffered messages.
    return ClientStep{};
}

void CollabClientCore::Reset()
{
    // A fresh framer drops any partial message of the old connection, so a new connection's bytes
    // are not read after it.
    m_framer = CollabFramer(CollabReader::Client);
    m_loggedIn = false;
    m_loginOutstanding = false;
    m_fetchOutstanding = false;
}

ClientStep CollabClientCore::Login(const LoginReply& reply)
{
    // A reply without a result, from a digit outside 0..3, leaves the login outstanding, so a
    // later valid reply is still taken.
    if (!m_loginOutstanding || !reply.result)
        return {};
    m_loginOutstanding = false;
    // Every result other than Accepted, AlreadyLoggedIn included, leaves the client logged out,
    // and StartFetch then refuses.
    m_loggedIn = *reply.result == LoginResult::Accepted;
    // The enum value indexes kLoginTexts directly; for example, WrongPassword = 2 gives "密码错误".
    return {std::string(kLoginTexts[static_cast<std::size_t>(*reply.result)]), std::nullopt, std::nullopt};
}

ClientStep CollabClientCore::Fetched(const ResultReply& reply)
{
    if (!m_fetchOutstanding)
        return {};
    // The flag is cleared before the write, so a reply whose write or parse fails still answers
    // the request, and a second reply is dropped.
    m_fetchOutstanding = false;
    // The copy keeps the server's bytes as they came, line ends included.
    if (!WriteFileAtomically(kFetchedResultFile, reply.payload))
        return {std::nullopt, FileFailure{kFetchedResultFile}.Text(), std::nullopt};
    // The reply is parsed from the payload in memory. A payload that fails to parse has already
    // replaced kFetchedResultFile.
    ResultFileRead read = ParseResultFile(reply.payload);
    if (!read.content)
        return {std::nullopt, read.failureText(kFetchedResultFile), std::nullopt};
    return {std::nullopt, std::nullopt, std::move(read.content)};
}

} // namespace qmk
