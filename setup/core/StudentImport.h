// Builds a grade's roster from a spreadsheet, a CSV file or pasted text, and saves and registers it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The roster lines one source gave, or why it gave none.
struct RosterImport {
    std::vector<std::string> lines; // line 1 is the title
    int cleanedFields = 0;          // fields whose "," or line breaks had to be replaced
    std::string notice;             // a note shown with the success: how an undecided encoding was read
    std::vector<std::string> notes; // further notes shown with the success: exam numbers zero-filled or
                                    // longer than the sheets give, the exam-number column chosen
    std::string error;              // not empty: nothing may be written
};

// Whether the first line of a source, split into its fields, names the columns rather than a student:
// it starts with "考", its class field is "班级", or its exam number is not all digits ("学号"), which
// no sheet could ever carry.
bool IsRosterTitle(std::string_view examNumber, std::string_view className);

// Separators of pasted text, in the order of the window's radio buttons.
enum class TextSeparator { Tab, Comma, Blank };

char SeparatorChar(TextSeparator separator);
// The sample text the window shows for a separator.
std::string SeparatorExample(TextSeparator separator);

// Every import refuses a line holding a NUL, a line after the title beyond the 1999 students the roster
// holds (a later title line among them: the grading windows would load it as a student), a student
// whose field holds a character the GBK roster cannot, naming the line and the character, and a student
// whose exam number holds anything but digits, which no sheet could match. Names may be kMaxNameBytes
// long. A refusal of a file's import begins with the file's name.
//
// A first line that names the columns (RosterColumns) is the title, and the exam number, name and class
// are taken from the columns it names; a title line without a column for the exam number or the name is
// refused, naming the field. Where it names several columns for the exam number, the one whose numbers
// fit `examDigits` is taken, and the import tells which. Otherwise they are columns A, B and C, and the
// first line is the title when IsRosterTitle says so. A file or sheet whose title line comes after
// caption lines, within its first ten, starts at the title line.
//
// Exam numbers are read with full-width digits as ASCII digits; one of fewer digits than `examDigits`
// (考号定义) is zero-filled, one of more kept, and the import tells how many of each (RosterBuilder).
// A student's class written as a number becomes its integer value in a CSV file and pasted text ("02" →
// 2, "3班" → 3); one written as text ("初三(1)班") is kept as written in every source, as the workbook
// gives it; a source without a class gives class 0 in every source.

// First sheet, from the title row (row 1 unless caption rows stand above it) until the first row without
// an exam number.
RosterImport ImportFromSpreadsheet(const std::filesystem::path& path, int examDigits);
// Records split at "," as CSV quotes them (TextRecordReader), or at tabs when the first line holds tabs
// and no comma ("Unicode text", tab-separated text); lines end at LF, CR LF or a lone CR. A title line
// (any line with "班级" or "班别" as its class, or a first line that is a title) is kept as a title, every
// other line becomes exam number, name and class. A name holding a "," is refused: the roster cannot keep
// it. The file is GBK, UTF-8 or UTF-16 as ReadOutsideText tells, and the notice says how an undecided one
// was read. A first line too short that is no title, with no title line among the first ten, is refused
// saying both. Time and memory grow with the file's size and no faster, whatever its lines hold.
RosterImport ImportFromCsv(const std::filesystem::path& path, int examDigits);
// Full-width commas become ",", doubled blanks single ones, and text whose first line is no title gets
// a title line in front: the text the window puts back into its edit.
std::string NormalizePastedText(std::string_view text, TextSeparator separator);
// Every non-empty record of normalized text (TextRecordReader, split at the separator) must have exactly
// three fields; the title is written like a student, so its class becomes 0.
RosterImport ImportFromPastedText(std::string_view text, TextSeparator separator, int examDigits);

// Puts the grade into [GradeStudentInfoIn] unless a key among 1..25 holds it; with removeLaterCopies
// every later key that also holds it is freed. False when the grade is not there and no key is free.
bool RegisterRosterGrade(std::string_view grade, bool removeLaterCopies);

// What saving an import came to, and the texts to show in this order.
struct ImportOutcome {
    bool saved = false;
    std::vector<std::string> messages;
};

inline constexpr std::string_view kImportSucceeded = "导入成功";

// Writes the import as the grade's roster and registers the grade. A failed or empty import leaves
// the old roster untouched and reports why; success is reported only when everything was done, after
// the import's notes.
ImportOutcome SaveImportedRoster(std::string_view grade, const RosterImport& import, bool removeLaterCopies);

} // namespace qmk
