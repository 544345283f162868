// Code page 936 (GBK) at the file and network boundary; UTF-8 everywhere in memory.
#pragma once

#include <cstddef>
#include <optional>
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

// The first character of the text that GBK cannot hold (the bytes of a broken UTF-8 sequence count as
// one), or nothing when GBK holds the whole text.
std::optional<std::string> FirstCharacterNotInGbk(std::string_view utf8);

// A text file saved by another program, as UTF-8. A byte-order mark decides its encoding: UTF-8, UTF-16
// LE or UTF-16 BE. Without one, bytes that are valid UTF-8 and hold a character beyond ASCII are UTF-8,
// as spreadsheets and online forms save text, unless they are valid GBK too and a larger share of their
// characters beyond ASCII reads as Chinese in GBK; anything else is GBK, the system code page's text,
// read as GB18030 so that characters GBK lacks come out as written. Bytes that are no character of that
// encoding become U+FFFD.
std::string OutsideTextToUtf8(std::string_view bytes);

} // namespace qmk
