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

// What a text file saved by another program was read as.
enum class OutsideEncoding { Utf8, Utf16Le, Utf16Be, Gbk };

struct OutsideText {
    std::string utf8;
    OutsideEncoding encoding = OutsideEncoding::Utf8;
    // Read as GBK while it is valid UTF-8 too and neither reading is the more plausible: the import says so.
    bool undecided = false;
};

// A text file saved by another program, as UTF-8. A byte-order mark decides its encoding: UTF-8, UTF-16
// LE or UTF-16 BE. Without one, bytes that are valid UTF-8 only, or ASCII alone, are read as UTF-8 and
// bytes valid as GBK only as GBK (read as GB18030 so that characters GBK lacks come out as written; bytes
// that are no character of either become U+FFFD).
//
// Bytes valid both ways are read the way that gives the more plausible text, one decision for rosters,
// essay templates and result files. Every character beyond ASCII of a reading costs by how often Chinese
// school text holds it, judged by where GBK puts it: a common (GB2312 level 1) character or the common
// punctuation least, a character of GBK's extensions (喆, 彧) a little more, a level 2 character or a
// circled number, Roman numeral or full-width form more, a pinyin letter more, Greek, Cyrillic and kana
// more still, the user-defined areas much more, and anything GBK lacks (Arabic, Hebrew, characters beyond
// the basic plane) most. A Latin letter or sign next to an ASCII letter or digit, blanks between them
// aside ("Lü", "Maimaiti · Aili"), is as plain as a common character, and a Chinese character glued to an
// ASCII letter costs more. The reading of the lower cost is taken; an equal cost
// is read as GBK, the system code page, and marked undecided.
OutsideText ReadOutsideText(std::string_view bytes);

// ReadOutsideText's text alone.
std::string OutsideTextToUtf8(std::string_view bytes);

// What an import says when the file's encoding stayed undecided; empty otherwise.
std::string UndecidedEncodingNotice(const OutsideText& text);

} // namespace qmk
