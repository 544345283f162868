// Commands that open files lying beside the program: the printable answer-sheet workbook and the help file.
#pragma once

class QWidget;

namespace qmk {

// Opens "Gridora/答题卡.xls" of the working directory, or says it is missing.
void OpenAnswerSheetWorkbook(QWidget* owner);
// Opens "help.chm" of the working directory; nothing happens when it is missing.
void OpenHelpFile();

} // namespace qmk
