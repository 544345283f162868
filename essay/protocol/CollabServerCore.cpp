// Login check and the answers to exam-information and result requests.
#include "CollabServerCore.h"

#include "Gbk.h"
#include "StoredPassword.h"
#include "TextFile.h"

#include <algorithm>
#include <system_error>

namespace qmk {

namespace {

std::string Unreadable(const std::filesystem::path& path)
{
    return "结果文件【" + path.string() + "】无法读取，未发送";
}

std::string TooLarge(const std::filesystem::path& path, std::uintmax_t size)
{
    return "结果文件【" + path.string() + "】有" + std::to_string(size) + "字节，超过一次可发送的"
        + std::to_string(kMaxResultPayload) + "字节，未发送";
}

// The file's size without reading it, so that a huge file is never loaded just to be refused.
std::optional<std::uintmax_t> RegularFileSize(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

} // namespace

void CollabServerCore::SetAccounts(const std::vector<Account>& accounts)
{
    m_accounts.clear();
    for (const Account& account : accounts)
        m_accounts.emplace(account.user, account.stored);
}

std::optional<ConnectionId> CollabServerCore::Open()
{
    if (m_connections.size() >= kMaxConnections)
        return std::nullopt;
    const ConnectionId id = m_nextId++;
    m_connections.emplace(id, Connection{});
    return id;
}

bool CollabServerCore::Close(ConnectionId id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return false;
    const bool loggedOut = LogOut(found->second);
    m_connections.erase(found);
    return loggedOut;
}

void CollabServerCore::CloseAll()
{
    m_connections.clear();
    m_loggedIn.clear();
}

void CollabServerCore::Receive(ConnectionId id, std::string_view bytes)
{
    const auto found = m_connections.find(id);
    if (found != m_connections.end())
        found->second.framer.Append(bytes);
}

std::optional<ServerStep> CollabServerCore::Next(ConnectionId id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return std::nullopt;
    Connection& connection = found->second;
    const std::optional<CollabMessage> message = connection.framer.Next();
    if (!message)
        return std::nullopt;
    if (const auto* login = std::get_if<LoginRequest>(&*message))
        return Login(connection, *login);
    if (std::holds_alternative<InfoRequest>(*message))
        return Info(connection);
    if (std::holds_alternative<ResultRequest>(*message))
        return Result(connection);
    return ServerStep{};
}

LoginResult CollabServerCore::CheckLogin(const std::string& user, const std::string& password)
{
    const auto account = m_accounts.find(user);
    if (account == m_accounts.end())
        return LoginResult::NoSuchAccount;
    if (std::find(m_loggedIn.begin(), m_loggedIn.end(), user) != m_loggedIn.end())
        return LoginResult::AlreadyLoggedIn;
    if (!PasswordMatches(account->second, password))
        return LoginResult::WrongPassword;
    m_loggedIn.push_back(user);
    return LoginResult::Accepted;
}

ServerStep CollabServerCore::Login(Connection& connection, const LoginRequest& request)
{
    const LoginResult result = CheckLogin(request.user, request.password);
    ServerStep step;
    step.reply = Encode(LoginReply{result});
    if (result == LoginResult::Accepted) {
        // A second login on one connection replaces the account it was logged in with.
        LogOut(connection);
        connection.user = request.user;
        step.loggedInChanged = true;
    }
    return step;
}

ServerStep CollabServerCore::Info(const Connection& connection) const
{
    if (!connection.user)
        return {};
    const ServedExam exam = m_exam();
    ServerStep step;
    step.reply = Encode(InfoReply{ToGbk(exam.grade), ToGbk(exam.subject)});
    if (!step.reply)
        step.logLine = "年级或科目名称超过" + std::to_string(kMaxTextField) + "字节，考试信息未发送";
    return step;
}

ServerStep CollabServerCore::Result(const Connection& connection) const
{
    if (!connection.user)
        return {};
    const std::filesystem::path file = m_exam().resultFile;
    if (file.empty())
        return {std::nullopt, "当前年级没有结果文件，未发送"};
    const std::optional<std::uintmax_t> size = RegularFileSize(file);
    if (!size)
        return {std::nullopt, Unreadable(file)};
    if (*size > kMaxResultPayload)
        return {std::nullopt, TooLarge(file, *size)};
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes)
        return {std::nullopt, Unreadable(file)};
    if (bytes->size() > kMaxResultPayload)
        return {std::nullopt, TooLarge(file, bytes->size())};
    return {Encode(ResultReply{*bytes}), std::nullopt};
}

bool CollabServerCore::LogOut(Connection& connection)
{
    if (!connection.user)
        return false;
    std::erase(m_loggedIn, *connection.user);
    connection.user.reset();
    return true;
}

} // namespace qmk
