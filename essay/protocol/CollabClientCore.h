// The collaboration client's rules: the login flag, the one request it waits for, the fetched result.
#pragma once

#include "CollabFramer.h"
#include "ResultFile.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// The client's copy of the server's result file, in the working directory.
inline const std::filesystem::path kFetchedResultFile = "farget.csv";

// The server sends nothing for a result file it cannot send (missing, unreadable, or longer than a reply
// can state): a result request with nothing arriving for this long gets a line in the client's log.
inline constexpr std::chrono::seconds kResultReplyWait{10};
// That line.
std::string FetchUnansweredText();
// What the joining teacher is told then, in a message: the wire format has no refusal, so the client
// learns only from the silence, and says what the serving teacher and it can do.
std::string FetchUnansweredMessage();

// What one reply means to the client: a line for the collaboration log, a message for the teacher,
// and a fetched result file whose rows take the place of the previous fetch's.
struct ClientStep {
    std::optional<std::string> logLine; // UTF-8
    std::optional<std::string> message; // UTF-8
    std::optional<ResultFileContent> fetched;
};

// Knows no sockets. It takes only the replies to its own requests: a login reply after its login
// request, a result reply while its result request is outstanding, never an information reply (it
// asks for none). Anything else is dropped.
class CollabClientCore {
public:
    // The login request for the user name and password (GBK bytes); nothing when one is over 99 bytes.
    std::optional<std::string> StartLogin(const std::string& user, const std::string& password);
    // The result request, or nothing while the server has not accepted a login. Asking again while a
    // request is outstanding sends it again, so a server that never answers cannot lock the client
    // out; one reply is taken, a second one is unsolicited.
    std::optional<std::string> StartFetch();

    void Receive(std::string_view bytes);
    // Handles the next complete reply; nothing while none is complete.
    std::optional<ClientStep> Next();

    bool LoggedIn() const { return m_loggedIn; }
    // A result request waits for its reply.
    bool FetchOutstanding() const { return m_fetchOutstanding; }
    // The connection is closed or discarded: logged out, nothing outstanding, buffered bytes dropped.
    void Reset();

private:
    ClientStep Login(const LoginReply& reply);
    ClientStep Fetched(const ResultReply& reply);

    CollabFramer m_framer{CollabReader::Client};
    bool m_loggedIn = false;
    bool m_loginOutstanding = false;
    bool m_fetchOutstanding = false;
};

} // namespace qmk
