// Collects the lines of one import, the title and then the students, each checked against what the roster
// file can hold.
#pragma once

#include "StudentEntry.h"
#include "StudentImport.h"

#include <string>
#include <string_view>

namespace qmk {

inline constexpr std::string_view kFullWidthComma = "，";

// A line of the source as refusals name it: "第3行".
std::string LineText(int sourceLine);
// The refusal of a source line that holds a NUL.
std::string NulRefusal(int sourceLine);

// What becomes of a "," in a student's field, which would split the roster line: "，" takes its place
// (and a line break's a blank), or the import is refused.
enum class FieldComma { Replace, Refuse };

class RosterBuilder {
public:
    // `examDigits`: the exam number's digits as 考号定义 sets them. `source` is the file name every refusal
    // begins with; pasted text has none.
    explicit RosterBuilder(int examDigits, std::string source = {}, FieldComma comma = FieldComma::Replace)
        : m_examDigits(examDigits), m_source(std::move(source)), m_comma(comma)
    {
    }

    // False (and the import failed) where add() refuses the line.
    bool addTitle(std::string line, int sourceLine) { return add(std::move(line), sourceLine); }
    bool addTitle(StudentEntry title, int sourceLine);

    // False (and the import failed) when a field holds a character the GBK roster cannot, is too long,
    // holds a "," the builder refuses, when the exam number holds anything but digits (no sheet could
    // match it), or add() refuses the line. An exam number of fewer digits than the sheets give is
    // zero-filled ("469" → "0469"), one of more is kept as it is; finish() tells both. A student without
    // a class is in class 0, as the imports of text always wrote it: a student needs a class to be known
    // at grading.
    bool addStudent(StudentEntry student, int sourceLine);

    void fail(std::string reason) { m_import.error = m_source.empty() ? reason : m_source + "：" + reason; }
    // A note to show with the success.
    void tell(std::string note) { m_import.notes.push_back(std::move(note)); }

    // The lines collected and the notes on the exam numbers, or the refusal; an import without a student
    // is refused.
    RosterImport finish() &&;

private:
    // False (and the import failed) when the roster table is full or the line holds a NUL. The grading
    // windows load every line after the first as a student, at most kMaxStudents of them, and the rest
    // would be silently unknown; a NUL is no character of a name or number but a sign of a damaged file or
    // of one in UTF-16, and would cut the line short wherever it is handed on as text.
    bool add(std::string line, int sourceLine);

    // Exam numbers of one kind: how many, and the first of them with its line.
    struct CountedNumbers {
        int count = 0;
        int firstLine = 0;
        std::string first;
        void add(const std::string& number, int line);
    };

    int m_examDigits;
    CountedNumbers m_zeroFilled;
    CountedNumbers m_longerThanSheets;
    std::string m_source;
    FieldComma m_comma;
    RosterImport m_import;
    int m_students = 0;
};

} // namespace qmk
