// Collects the lines of one import, the title and then the students, each checked against what the roster
// file can hold.
#include "RosterBuilder.h"

#include "CNumbers.h"
#include "ExamNumber.h"
#include "Gbk.h"
#include "QMKApp.h"
#include "RosterFile.h"

#include <array>

namespace qmk {
namespace {

struct FieldLimit {
    const char* name;
    std::size_t maxGbkBytes;
};
// Indexed like Fields(): exam number, name, class. The names appear in refusal messages, and the
// byte limits are measured in GBK.
constexpr std::array<FieldLimit, 3> kFieldLimits{
    {{"考号", kMaxExamNumberBytes}, {"姓名", kMaxNameBytes}, {"班级", kMaxClassBytes}}};

std::array<std::string*, 3> Fields(StudentEntry& student)
{
    return {&student.strCode, &student.strName, &student.strClass};
}

// A "," or a line break inside a field would split the roster line.
bool CleanField(std::string& field)
{
    // Returns false and leaves the field untouched when there is nothing to replace. Example:
    // "3,1班" becomes "3，1班", and a "\r\n" becomes two blanks.
    if (field.find_first_of(",\r\n") == std::string::npos)
        return false;
    std::string cleaned;
    for (const char c : field) {
        if (c == ',')
            cleaned += kFullWidthComma;
        else if (c == '\r' || c == '\n')
            cleaned += ' ';
        else
            cleaned += c;
    }
    field = std::move(cleaned);
    return true;
}

// The start of a refused field, as a message quotes it: enough to find the line, and no more of a field
// that may be megabytes long.
std::string QuotedStart(std::string_view field)
{
    constexpr std::size_t kQuotedBytes = 64;
    const std::string start = TruncateToGbkBytes(field, kQuotedBytes);
    // Appends "……" only when the truncation dropped bytes.
    return start.size() < field.size() ? start + "……" : start;
}

// The class of a student, or of a title, whose source has none.
constexpr std::string_view kNoClass = "0";

void FillEmptyClass(StudentEntry& student)
{
    // A class of only spaces or tabs counts as empty.
    if (student.strClass.find_first_not_of(" \t") == std::string::npos)
        student.strClass = kNoClass;
}

} // namespace

std::string LineText(int sourceLine)
{
    return "第" + std::to_string(sourceLine) + "行";
}

std::string NulRefusal(int sourceLine)
{
    return LineText(sourceLine) + "含有空字符（NUL），内容已损坏或不是文本，请检查";
}

void RosterBuilder::CountedNumbers::add(const std::string& number, int line)
{
    // Only the first number and its line are kept for the message; later numbers only raise the
    // count.
    if (count++ == 0) {
        firstLine = line;
        first = number;
    }
}

bool RosterBuilder::addTitle(StudentEntry title, int sourceLine)
{
    // The title is cleaned but not checked against the byte limits or for digits, and it does not
    // count as a student.
    for (std::string* field : Fields(title))
        CleanField(*field);
    FillEmptyClass(title);
    return add(RosterLine(title), sourceLine);
}

bool RosterBuilder::addStudent(StudentEntry student, int sourceLine)
{
    const auto fields = Fields(student);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto refuse = [&](std::string_view reason) {
            fail(LineText(sourceLine) + "的" + kFieldLimits[i].name + "“" + QuotedStart(*fields[i]) + "”"
                 + std::string(reason));
            return false;
        };
        // With Refuse, a comma is refused here, before CleanField could replace it.
        if (m_comma == FieldComma::Refuse && fields[i]->find(kRosterSeparator) != std::string::npos)
            return refuse("含有英文逗号“,”，学生信息表无法保存，请检查");
        // Counted for the caller whenever a field needed commas or line breaks replaced.
        if (CleanField(*fields[i]))
            ++m_import.cleanedFields;
        if (const auto unstorable = UnstorableInRoster(*fields[i]))
            return refuse(*unstorable);
        if (GbkByteLength(*fields[i]) > kFieldLimits[i].maxGbkBytes)
            return refuse("超过" + std::to_string(kFieldLimits[i].maxGbkBytes) + "个字节，请检查");
        if (i == 0 && !AllDigits(*fields[i]))
            return refuse("含有数字以外的字符，与答题卡上的考号对不上，请检查");
    }
    std::string& number = student.strCode;
    // Example with 4 digits: "469" is zero-filled, "12345" is kept and counted, and an empty
    // number is neither.
    if (!number.empty() && static_cast<int>(number.size()) < m_examDigits) {
        m_zeroFilled.add(number, sourceLine);
        number = ZeroFilledExamNumber(number, m_examDigits);
    } else if (static_cast<int>(number.size()) > m_examDigits) {
        m_longerThanSheets.add(number, sourceLine);
    }
    FillEmptyClass(student);
    if (!add(RosterLine(student), sourceLine))
        return false;
    // Counted only after the line is accepted, so a refused line never counts as a student.
    ++m_students;
    return true;
}

RosterImport RosterBuilder::finish() &&
{
    // A failure already recorded is kept in place of the no-students message.
    if (m_import.error.empty() && m_students == 0)
        fail("没有读到任何学生信息，请检查");
    if (!m_import.error.empty()) {
        // A refused import carries the error and no lines.
        m_import.lines.clear();
        return std::move(m_import);
    }
    const std::string digits = "考号定义的" + std::to_string(m_examDigits) + "位";
    const auto counted = [&](const CountedNumbers& numbers, const std::string& what, const std::string& example,
                             const std::string& after) {
        if (numbers.count > 0)
            tell("有" + std::to_string(numbers.count) + "个考号" + what + "，第一个在" + LineText(numbers.firstLine) + "（"
                 + example + "）" + after);
    };
    // Example with 4 digits: a first zero-filled number "469" gives a note quoting "469" changed
    // to "0469".
    counted(m_zeroFilled, "不足" + digits + "，已在前面补0",
            "“" + m_zeroFilled.first + "”改为“" + ZeroFilledExamNumber(m_zeroFilled.first, m_examDigits) + "”", "");
    counted(m_longerThanSheets, "多于" + digits, "“" + m_longerThanSheets.first + "”",
            "：答题卡上读出的考号与之对不上，请检查考号定义或学生信息表");
    return std::move(m_import);
}

bool RosterBuilder::add(std::string line, int sourceLine)
{
    // Checked before the push, so the table holds at most kMaxStudents + 1 lines: the title plus
    // kMaxStudents students.
    if (m_import.lines.size() > CQMKApp::kMaxStudents) {
        fail(LineText(sourceLine) + "：学生人数超过" + std::to_string(CQMKApp::kMaxStudents) + "人，请检查");
        return false;
    }
    // Checked on the whole joined line, so a NUL in any field is refused.
    if (line.find('\0') != std::string::npos) {
        fail(NulRefusal(sourceLine));
        return false;
    }
    m_import.lines.push_back(std::move(line));
    return true;
}

} // namespace qmk
