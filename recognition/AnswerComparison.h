// How a student's letters for one choice question relate to the key's letters.
#pragma once

#include <string_view>

// 0: as many letters as the key, each found in the key; 1: fewer letters, each found in the key;
// -1: no letters, more letters than the key, or a letter the key lacks. Bytes are compared as they
// are (case matters) and a repeated letter counts each time it occurs.
int CompareChoiceAnswer(std::string_view key, std::string_view answer);
