// Code page 936 (GBK) at the file and network boundary; UTF-8 everywhere in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qmk {

// UTF-8 to GBK bytes; a character GBK cannot hold becomes "?".
std::string ToGbk(std::string_view utf8);

// GBK bytes to UTF-8; bytes that are not GBK become U+FFFD, never a failure.
std::string FromGbk(std::string_view gbk);

// Length of the text once written in GBK, the unit every stored length limit counts in.
std::size_t GbkByteLength(std::string_view utf8);

// The longest prefix of the text whose GBK form fits in maxBytes, never cut inside a character.
std::string TruncateToGbkBytes(std::string_view utf8, std::size_t maxBytes);

} // namespace qmk
