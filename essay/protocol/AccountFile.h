// account.qmk: the accounts that may log in to this copy's collaboration server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

inline constexpr std::string_view kAccountFileName = "account.qmk";
inline constexpr std::size_t kMaxUserNameBytes = 16;

// Both texts are GBK bytes, as they are stored and as they cross the network.
struct Account {
    std::string user;
    std::string stored; // the hashed form, or a plain password read from an older file
};

// Why a user name cannot be added to the list, or nothing when it can.
std::optional<std::string> UserNameProblem(std::string_view user, const std::vector<Account>& accounts);

// The accounts in the order the list shows them: each line read goes to the top, so the last line comes
// first. Lines are "user,stored" split at every comma (further fields ignored); a line without a comma
// or with an empty user name is skipped, and so is a later line of a user name already read.
std::vector<Account> ParseAccountFile(std::string_view bytes);
// The file's accounts, or nothing when it cannot be opened.
std::optional<std::vector<Account>> ReadAccountFile(const std::filesystem::path& path);

// Replaces every plain password by its hash. False when the hashing fails (the rows hashed so far stay).
bool HashPlainPasswords(std::vector<Account>& accounts);

// "user,stored" and CR LF per account, from the top of the list down.
std::string AccountFileBytes(const std::vector<Account>& accounts);
// Replaces the file with the accounts, whole or not at all. The file keeps its permissions; a new one
// is readable by its owner alone, since it holds the password hashes. False when the write fails.
bool WriteAccountFile(const std::filesystem::path& path, const std::vector<Account>& accounts);

} // namespace qmk
