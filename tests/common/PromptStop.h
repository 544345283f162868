// How long a stop that must end at once may take on the wall clock, where the wall clock is the point.
#pragma once

#include "SanitizerSlowdown.h"

#include <chrono>

// A teacher waits for a stop or a close, so its test bounds the wall clock, not the work. The stop takes
// milliseconds on an idle machine; the bound leaves a machine with several busy threads on each core
// (and the sanitizers) many times that. A stop that waits for the work it stops, for a pause of a
// minute or for a helper that never ends takes far longer, or for ever.
inline constexpr auto kPromptStop = std::chrono::seconds(10) * kSanitizerSlowdown;
