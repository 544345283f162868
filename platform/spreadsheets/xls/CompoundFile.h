// The streams of a compound document, the container an .xls workbook is kept in.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// The bytes of the first stream of the document named one of `names` (ASCII letters in any case), or
// nothing when the document is damaged or holds none of them. Every sector and chain is checked against
// the file: a hostile document is refused, never read beyond its bytes or around a loop.
std::optional<std::string> CompoundStream(std::string_view document, std::initializer_list<std::u16string_view> names);

} // namespace qmk
