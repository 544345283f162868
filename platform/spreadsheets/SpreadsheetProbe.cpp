// The spreadsheet probe and its replacement for tests.
#include "SpreadsheetProbe.h"

#include <utility>

namespace qmk {
namespace {

std::function<bool(SpreadsheetProgram)>& Probe()
{
    // The default answers yes only for the first program.
    static std::function<bool(SpreadsheetProgram)> probe = [](SpreadsheetProgram program) {
        return program == SpreadsheetProgram::First;
    };
    return probe;
}

} // namespace

bool SpreadsheetProgramAvailable(SpreadsheetProgram program)
{
    return Probe()(program);
}

ScopedSpreadsheetProbe::ScopedSpreadsheetProbe(std::function<bool(SpreadsheetProgram)> probe)
    : m_previous(std::exchange(Probe(), std::move(probe)))
{
}

ScopedSpreadsheetProbe::~ScopedSpreadsheetProbe()
{
    // Puts back the probe that was active when this scope was made.
    Probe() = std::move(m_previous);
}

} // namespace qmk
