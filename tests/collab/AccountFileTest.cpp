// account.qmk and the stored passwords: order, skipped lines, hashing, user-name rules, file permissions.
#include "AccountFile.h"
#include "Gbk.h"
#include "StoredPassword.h"
#include "TextFile.h"

#include "FileMode.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

// Collects the user names in list order, so an order check compares one vector.
std::vector<std::string> Users(const std::vector<qmk::Account>& accounts)
{
    std::vector<std::string> users;
    for (const auto& account : accounts)
        users.push_back(account.user);
    return users;
}

TEST(AccountFile, ListsTheLinesBottomUpAndWritesTheListTopDown)
{
    // Parsing reverses the file: lines a, b, c come out as c, b, a, and writing emits the list in
    // order, so a parse followed by a write flips the line order.
    const auto accounts = qmk::ParseAccountFile("a,1\r\nb,2\r\nc,3\r\n");
    EXPECT_EQ(Users(accounts), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(qmk::AccountFileBytes(accounts), "c,3\r\nb,2\r\na,1\r\n");
}

TEST(AccountFile, SkipsLinesThatNameNoAccount)
{
    // Only two accounts survive. The line with no comma and the one with an empty user are
    // dropped, b's empty password is kept as "", and "a,1,extra" counts with password "1" and its
    // third field left out.
    const auto accounts = qmk::ParseAccountFile("nocomma\r\n,orphan\r\na,1,extra\r\na,2\r\nb,\r\n");
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].user, "b");
    EXPECT_EQ(accounts[0].stored, "");
    // The first line of a user name wins; the later one would flip the account between saves.
    EXPECT_EQ(accounts[1].user, "a");
    EXPECT_EQ(accounts[1].stored, "1");
}

TEST(AccountFile, KeepsGbkUserNamesByteForByte)
{
    // GBK bytes for the name; the parse and write round trip returns them unchanged, so names are
    // never re-encoded.
    const std::string user = qmk::ToGbk("张老师");
    const std::string bytes = user + ",pw\r\n";
    EXPECT_EQ(qmk::AccountFileBytes(qmk::ParseAccountFile(bytes)), bytes);
}

TEST(AccountFile, SavingHashesPlainPasswordsThatStillVerify)
{
    std::vector<qmk::Account> accounts = qmk::ParseAccountFile("bob,pw\r\n");
    const auto hashed = qmk::HashPassword("secret");
    ASSERT_TRUE(hashed);
    accounts.push_back({"alice", *hashed});

    // Only bob's plain "pw" is hashed. alice's stored hash stays byte for byte, and bob's new hash
    // still verifies against "pw".
    ASSERT_TRUE(qmk::HashPlainPasswords(accounts));
    EXPECT_TRUE(qmk::IsHashedPassword(accounts[0].stored));
    EXPECT_TRUE(qmk::PasswordMatches(accounts[0].stored, "pw"));
    EXPECT_EQ(accounts[1].stored, *hashed);
}

// The file holds the password hashes: a new one is the owner's alone, and a save keeps what the
// teacher allowed.
TEST(AccountFile, ANewFileIsTheOwnersAloneAndASavedOneKeepsItsPermissions)
{
    ScopedWorkDir dir;
    // Under umask 022 a plainly created file would be 0644, so getting 0600 shows the write sets
    // the mode itself.
    const ScopedUmask umask(022);
    const std::vector<qmk::Account> accounts{{"alice", "hash"}};
    ASSERT_TRUE(qmk::WriteAccountFile("account.qmk", accounts));
    EXPECT_EQ(PermissionsOf("account.qmk"), 0600);
    EXPECT_EQ(qmk::ReadFileBytes("account.qmk"), "alice,hash\r\n");

    // The teacher widens the file to 0640; the next save must leave that as it is.
    std::filesystem::permissions("account.qmk", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                                    | std::filesystem::perms::group_read);
    ASSERT_TRUE(qmk::WriteAccountFile("account.qmk", accounts));
    EXPECT_EQ(PermissionsOf("account.qmk"), 0640);
}

TEST(StoredPassword, HashIsSaltedAndCannotBeMistakenForAPassword)
{
    // Hashing the same password twice gives two different strings, so a fresh salt is drawn on
    // each call.
    const auto first = qmk::HashPassword(qmk::ToGbk("密码"));
    const auto second = qmk::HashPassword(qmk::ToGbk("密码"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with("$y$"));
    // A hash is longer than any password allowed and holds no comma, CR or LF. It can neither pass
    // for a plain password nor split a line of the file.
    EXPECT_GT(first->size(), qmk::kMaxPasswordBytes);
    EXPECT_EQ(first->find_first_of(",\r\n"), std::string::npos);
    EXPECT_TRUE(qmk::PasswordMatches(*first, qmk::ToGbk("密码")));
    EXPECT_FALSE(qmk::PasswordMatches(*first, qmk::ToGbk("密")));
}

TEST(StoredPassword, PlainPasswordsCompareByteForByte)
{
    // Sixteen bytes that start with '$' but not "$y$" count as plain and compare exactly: case and
    // trailing spaces matter.
    const std::string sixteen = "$234567890123456";
    EXPECT_FALSE(qmk::IsHashedPassword(sixteen));
    EXPECT_TRUE(qmk::PasswordMatches(sixteen, sixteen));
    EXPECT_FALSE(qmk::PasswordMatches("pw", "PW"));
    EXPECT_FALSE(qmk::PasswordMatches("pw", "pw "));
}

TEST(StoredPassword, NothingMatchesAHashTheLibraryCannotUse)
{
    // A "$y$" string the library rejects matches nothing, not even its own text, so it is never
    // treated as a plain password.
    EXPECT_FALSE(qmk::PasswordMatches("$y$notavalidsettingatall", "$y$notavalidsettingatall"));
    EXPECT_FALSE(qmk::PasswordMatches("$y$notavalidsettingatall", ""));
}

TEST(StoredPassword, ANulByteDoesNotCutTheCandidate)
{
    const auto hashed = qmk::HashPassword("secret");
    ASSERT_TRUE(hashed);
    // Eleven bytes with a NUL after "secret" must not match the hash of "secret"; the whole
    // candidate is compared.
    EXPECT_FALSE(qmk::PasswordMatches(*hashed, std::string("secret\0tail", 11)));
}

TEST(AccountFile, RefusesUserNamesThatBreakTheFileOrRepeat)
{
    const std::vector<qmk::Account> listed = {{"alice", "x"}};
    // A comma or a newline would break the line format, and an exact repeat is refused. The check
    // is case-sensitive, so "Alice" is allowed beside "alice".
    EXPECT_TRUE(qmk::UserNameProblem("a,b", listed));
    EXPECT_TRUE(qmk::UserNameProblem("a\nb", listed));
    EXPECT_TRUE(qmk::UserNameProblem("alice", listed));
    EXPECT_FALSE(qmk::UserNameProblem("Alice", listed));
}

} // namespace
