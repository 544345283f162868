// Commands that open files lying beside the program: the printable answer-sheet workbook and the user manual.
#pragma once

class QWidget;

namespace qmk {

// Opens the answer-sheet workbook of the working directory, or says it is missing or where it lies.
void OpenAnswerSheetWorkbook(QWidget* owner);
// Opens the user manual of the working directory in the desktop's browser, or says it is missing or,
// where no browser opens it, where it lies.
void OpenHelpFile(QWidget* owner);

} // namespace qmk
