// Password hashing through libxcrypt's yescrypt.
#include "StoredPassword.h"

#include <crypt.h>

#include <cstdlib>
#include <memory>

namespace qmk {

namespace {

constexpr std::string_view kYescryptPrefix = "$y$";

// Hashes the password with the setting (prefix, cost and salt) of `setting`; nothing on failure.
std::optional<std::string> Crypt(std::string_view password, const char* setting)
{
    // The library reads the password up to its first NUL byte: a password holding one would be cut.
    if (password.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto data = std::make_unique<crypt_data>();
    const std::string phrase(password);
    const char* hashed = crypt_rn(phrase.c_str(), setting, data.get(), sizeof(crypt_data));
    if (!hashed || hashed[0] == '*')
        return std::nullopt;
    return std::string(hashed);
}

} // namespace

std::optional<std::string> HashPassword(std::string_view password)
{
    // A null random source lets the library draw the salt from the system.
    std::unique_ptr<char, decltype(&std::free)> setting(crypt_gensalt_ra(kYescryptPrefix.data(), 0, nullptr, 0),
                                                        &std::free);
    if (!setting)
        return std::nullopt;
    return Crypt(password, setting.get());
}

bool IsHashedPassword(std::string_view stored)
{
    return stored.size() > kMaxPasswordBytes && stored.starts_with('$');
}

bool PasswordMatches(std::string_view stored, std::string_view candidate)
{
    if (!IsHashedPassword(stored))
        return stored == candidate;
    const std::string setting(stored);
    const auto hashed = Crypt(candidate, setting.c_str());
    return hashed && *hashed == stored;
}

} // namespace qmk
