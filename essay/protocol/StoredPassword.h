// Account passwords as they are kept: a salted yescrypt hash, or the plain text of an older file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// A password typed into a field has at most this many bytes, so a longer stored text that starts with
// "$" can only be a hash.
inline constexpr std::size_t kMaxPasswordBytes = 16;

// The hash of the password's bytes with a fresh salt ("$y$..."), or nothing when the library fails.
std::optional<std::string> HashPassword(std::string_view password);

// True for the hashed form; anything else is a plain password of an older account file.
bool IsHashedPassword(std::string_view stored);

// A hashed password matches by hashing the candidate with its salt, a plain one byte for byte.
bool PasswordMatches(std::string_view stored, std::string_view candidate);

} // namespace qmk
