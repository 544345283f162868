// The windows every main-window command opens.
#pragma once

#include "CommandTable.h"

namespace qmk {

CommandTable ProgramCommands();

} // namespace qmk
