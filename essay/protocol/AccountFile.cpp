// Reading and writing account.qmk, and the rules for a new user name.
#include "AccountFile.h"

#include "Gbk.h"
#include "StoredPassword.h"
#include "TextFile.h"

#include <algorithm>

namespace qmk {

namespace {

// Compares the GBK bytes exactly, so two names that differ only in letter case or surrounding
// spaces count as different users.
bool Listed(std::string_view user, const std::vector<Account>& accounts)
{
    return std::any_of(accounts.begin(), accounts.end(), [&](const Account& a) { return a.user == user; });
}

} // namespace

std::optional<std::string> UserNameProblem(std::string_view user, const std::vector<Account>& accounts)
{
    // A comma or a line break would split the account's line in the file.
    if (user.find_first_of(",\r\n") != std::string_view::npos)
        return std::string("用户名中不能含有逗号或换行");
    // The duplicate check comes after the separator check, so a name that is both listed and holds
    // a comma is reported for the comma.
    if (Listed(user, accounts))
        return "用户名【" + FromGbk(user) + "】已在列表中";
    return std::nullopt;
}

std::vector<Account> ParseAccountFile(std::string_view bytes)
{
    std::vector<Account> readOrder;
    for (const std::string& line : SplitLines(bytes)) {
        std::vector<std::string> fields = SplitFields(line, ',');
        // The duplicate test looks at readOrder while it is still in file order, so the first line
        // of a name wins. For example, lines "a,x", "b,y", "a,z" keep a,x and b,y.
        if (fields.size() < 2 || fields[0].empty() || Listed(fields[0], readOrder))
            continue;
        readOrder.push_back({std::move(fields[0]), std::move(fields[1])});
    }
    // After the reversal, the example above becomes b then a. AccountFileBytes writes in list
    // order, so a file read and written back has its lines in the opposite order.
    std::reverse(readOrder.begin(), readOrder.end());
    return readOrder;
}

std::optional<std::vector<Account>> ReadAccountFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ParseAccountFile(*bytes);
}

bool HashPlainPasswords(std::vector<Account>& accounts)
{
    for (Account& account : accounts) {
        // Stored texts that are already hashed are left alone, so calling this again hashes
        // nothing twice.
        if (IsHashedPassword(account.stored))
            continue;
        std::optional<std::string> hashed = HashPassword(account.stored);
        if (!hashed)
            return false;
        account.stored = std::move(*hashed);
    }
    return true;
}

std::string AccountFileBytes(const std::vector<Account>& accounts)
{
    std::string bytes;
    for (const Account& account : accounts)
        bytes += account.user + "," + account.stored + "\r\n";
    return bytes;
}

bool WriteAccountFile(const std::filesystem::path& path, const std::vector<Account>& accounts)
{
    // OwnerOnly governs only a file this call creates; an existing file keeps its permissions.
    return WriteFileAtomically(path, AccountFileBytes(accounts), NewFileAccess::OwnerOnly);
}

} // namespace qmk
