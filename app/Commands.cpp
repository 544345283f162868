// The windows every main-window command opens. A command without a row here stays disabled.
#include "Commands.h"

#include "DocumentCommands.h"
#include "MenuTable.h"

namespace qmk {

CommandTable ProgramCommands()
{
    using namespace menu;
    return {
        {AnswerSheetWorkbook, [](QWidget* mainWindow) { OpenAnswerSheetWorkbook(mainWindow); }},
        {HelpManual, [](QWidget*) { OpenHelpFile(); }},
    };
}

} // namespace qmk
