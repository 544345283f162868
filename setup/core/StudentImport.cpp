// Builds a grade's roster from a spreadsheet, a CSV file or pasted text, and saves and registers it.
#include "StudentImport.h"

#include "CNumbers.h"
#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "SettingsList.h"
#include "SpreadsheetReader.h"
#include "StudentImportText.h"
#include "TextFile.h"
#include "TextLineReader.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qmk {
namespace {

constexpr int kSpreadsheetColumns = 3; // A, B, C
constexpr std::string_view kFullWidthComma = "，";

struct FieldLimit {
    const char* name;
    std::size_t maxGbkBytes;
};
constexpr std::array<FieldLimit, 3> kFieldLimits{
    {{"考号", kMaxExamNumberBytes}, {"姓名", kMaxNameBytes}, {"班级", kMaxClassBytes}}};
// Far above any student list a teacher keeps; a larger file is read into memory whole only to be
// refused, so it is refused by its size.
constexpr std::size_t kMaxCsvBytes = 16u << 20;

std::array<std::string*, 3> Fields(StudentEntry& student)
{
    return {&student.strCode, &student.strName, &student.strClass};
}

// A "," or a line break inside a field would split the roster line.
bool CleanField(std::string& field)
{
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

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(from, at);
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos)
            return out;
        out.append(to);
        at = found + from.size();
    }
}

// The start of a refused field, as a message quotes it: enough to find the line, and no more of a field
// that may be megabytes long.
std::string QuotedStart(std::string_view field)
{
    constexpr std::size_t kQuotedBytes = 64;
    const std::string start = TruncateToGbkBytes(field, kQuotedBytes);
    return start.size() < field.size() ? start + "……" : start;
}

std::string LineText(int sourceLine)
{
    return "第" + std::to_string(sourceLine) + "行";
}

// Collects the lines of one import: the title, then the students, each cleaned and checked.
class RosterBuilder {
public:
    // `source` is the file name every refusal begins with; pasted text has none.
    explicit RosterBuilder(std::string source = {}) : m_source(std::move(source)) {}

    // False (and the import failed) where add() refuses the line.
    bool addTitle(std::string line, int sourceLine) { return add(std::move(line), sourceLine); }
    bool addTitle(StudentEntry title, int sourceLine)
    {
        for (std::string* field : Fields(title))
            CleanField(*field);
        return add(RosterLine(title), sourceLine);
    }

    // False (and the import failed) when a field holds a character the GBK roster cannot, is too long,
    // or add() refuses the line.
    bool addStudent(StudentEntry student, int sourceLine)
    {
        const auto fields = Fields(student);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (CleanField(*fields[i]))
                ++m_import.cleanedFields;
            const auto refuse = [&](std::string_view reason) {
                fail(LineText(sourceLine) + "的" + kFieldLimits[i].name + "“" + QuotedStart(*fields[i]) + "”"
                     + std::string(reason));
                return false;
            };
            if (const auto unstorable = UnstorableInRoster(*fields[i]))
                return refuse(*unstorable);
            if (GbkByteLength(*fields[i]) > kFieldLimits[i].maxGbkBytes)
                return refuse("超过" + std::to_string(kFieldLimits[i].maxGbkBytes) + "个字节，请检查");
        }
        if (!add(RosterLine(student), sourceLine))
            return false;
        ++m_students;
        return true;
    }

    void fail(std::string reason) { m_import.error = m_source.empty() ? reason : m_source + "：" + reason; }

    RosterImport finish() &&
    {
        if (m_import.error.empty() && m_students == 0)
            fail("没有读到任何学生信息，请检查");
        if (!m_import.error.empty())
            m_import.lines.clear();
        return std::move(m_import);
    }

private:
    // False (and the import failed) when the roster table is full or the line holds a NUL. The grading
    // windows load every line after the first as a student, at most kMaxStudents of them, and the rest
    // would be silently unknown; a NUL is no character of a name or number but a sign of a damaged file or
    // of one in UTF-16, and would cut the line short wherever it is handed on as text.
    bool add(std::string line, int sourceLine)
    {
        if (m_import.lines.size() > CQMKApp::kMaxStudents) {
            fail(LineText(sourceLine) + "：学生人数超过" + std::to_string(CQMKApp::kMaxStudents) + "人，请检查");
            return false;
        }
        if (line.find('\0') != std::string::npos) {
            fail(LineText(sourceLine) + "含有空字符（NUL），内容已损坏或不是文本，请检查");
            return false;
        }
        m_import.lines.push_back(std::move(line));
        return true;
    }

    std::string m_source;
    RosterImport m_import;
    int m_students = 0;
};

std::string ClassNumber(std::string_view field) { return std::to_string(LeadingInteger(field)); }

// A line of commas and blanks only, as spreadsheet programs leave after the last row, holds no student.
bool HoldsNothing(std::string_view line) { return line.find_first_not_of(", \t") == std::string_view::npos; }

// Whether the first line of pasted text is a title.
bool StartsWithTitle(std::string_view text, char separator)
{
    const std::string_view first = TextLineReader(text).next().value_or("");
    const LeadingFields split = SplitLeadingFields(first, separator);
    return IsRosterTitle(split.fields[0], split.fields[2]);
}

} // namespace

bool IsRosterTitle(std::string_view examNumber, std::string_view className)
{
    // Blanks around a number do not make it a title: the student would be lost without a word.
    const std::size_t begin = examNumber.find_first_not_of(" \t");
    const std::size_t end = examNumber.find_last_not_of(" \t");
    const std::string_view number =
        begin == std::string_view::npos ? std::string_view() : examNumber.substr(begin, end - begin + 1);
    const bool allDigits = !number.empty() && AllDigits(number);
    // "考号" is covered by the digit rule; "班级" also marks a title whose first column holds digits.
    return className == "班级" || !allDigits;
}

char SeparatorChar(TextSeparator separator)
{
    switch (separator) {
    case TextSeparator::Comma:
        return ',';
    case TextSeparator::Blank:
        return ' ';
    case TextSeparator::Tab:
        break;
    }
    return '\t';
}

std::string SeparatorExample(TextSeparator separator)
{
    const std::string s(1, SeparatorChar(separator));
    return "考号" + s + "姓名" + s + "班级\r\n0101" + s + "Tavrin" + s + "1\r\n0202" + s + "Davrin" + s
           + "2\r\n0303" + s + "Xavrin" + s + "3\r\n";
}

RosterImport ImportFromSpreadsheet(const std::filesystem::path& path)
{
    RosterBuilder builder(path.filename().string());
    SpreadsheetReader reader;
    if (!reader.open(path, kSpreadsheetColumns)) {
        builder.fail(reader.error());
        return std::move(builder).finish();
    }
    for (int row = 1; !reader.text(row, 0).empty(); ++row) {
        StudentEntry cells{reader.text(row, 0), reader.text(row, 1), reader.text(row, 2)};
        if (row == 1 && IsRosterTitle(cells.strCode, cells.strClass)) {
            if (!builder.addTitle(std::move(cells), row))
                break;
            continue;
        }
        // A sheet without a title row would lose its first student to the readers, which skip line 1.
        if (row == 1)
            builder.addTitle(std::string(kRosterTitle), row);
        if (!builder.addStudent(std::move(cells), row))
            break;
    }
    return std::move(builder).finish();
}

RosterImport ImportFromCsv(const std::filesystem::path& path)
{
    // One byte beyond the limit tells a file over it, however fast the file grows.
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxCsvBytes + 1);
    if (!bytes) {
        RosterImport missing;
        missing.error = "没有找到 " + path.string() + "。";
        return missing;
    }
    RosterBuilder builder(path.filename().string());
    if (bytes->size() > kMaxCsvBytes) {
        builder.fail("文件超过" + std::to_string(kMaxCsvBytes >> 20) + "MB，不是学生信息表，请检查");
        return std::move(builder).finish();
    }
    // Spreadsheets and online forms save CSV in the system code page, in UTF-8 with or without a byte-order
    // mark, or in UTF-16. The import ends within a line of what the roster can hold, however many lines
    // follow.
    const std::string text = OutsideTextToUtf8(*bytes);
    bool first = true;
    TextLineReader lines(text);
    while (const std::optional<std::string_view> line = lines.next()) {
        if (HoldsNothing(*line))
            continue;
        const LeadingFields split = SplitLeadingFields(*line, kRosterSeparator);
        const int lineNumber = lines.lineNumber();
        if (split.count < 3) {
            builder.fail(LineText(lineNumber) + "只有" + std::to_string(split.count)
                         + "项，每行应为“考号,姓名,班级”，请检查");
            break;
        }
        const auto [number, name, className] = split.fields;
        const bool title = className == "班级" || (first && IsRosterTitle(number, className));
        // A title keeps the first student from being taken for the title.
        if (first && !title)
            builder.addTitle(std::string(kRosterTitle), lineNumber);
        first = false;
        StudentEntry entry{std::string(number), std::string(name), ClassNumber(className)};
        const bool added = className == "班级" ? builder.addTitle(std::string(*line), lineNumber)
                           : title              ? builder.addTitle(std::move(entry), lineNumber)
                                                : builder.addStudent(std::move(entry), lineNumber);
        if (!added)
            break;
    }
    return std::move(builder).finish();
}

std::string NormalizePastedText(std::string_view text, TextSeparator separator)
{
    std::string normalized = ReplaceAll(ReplaceAll(text, kFullWidthComma, ","), "  ", " ");
    if (!StartsWithTitle(normalized, SeparatorChar(separator))) {
        const std::string s(1, SeparatorChar(separator));
        normalized = "考号" + s + "姓名" + s + "班级\n" + normalized;
    }
    return normalized;
}

RosterImport ImportFromPastedText(std::string_view text, TextSeparator separator)
{
    RosterBuilder builder;
    bool first = true;
    TextLineReader lines(text);
    while (const std::optional<std::string_view> line = lines.next()) {
        if (line->empty())
            continue;
        const LeadingFields split = SplitLeadingFields(*line, SeparatorChar(separator));
        if (split.count != 3) {
            builder.fail(std::to_string(split.count) + "格式有误，请检查");
            break;
        }
        const auto [number, name, className] = split.fields;
        StudentEntry entry{std::string(number), std::string(name), ClassNumber(className)};
        const bool title = first && IsRosterTitle(number, className);
        first = false;
        if (!(title ? builder.addTitle(std::move(entry), lines.lineNumber())
                    : builder.addStudent(std::move(entry), lines.lineNumber())))
            break;
    }
    return std::move(builder).finish();
}

bool RegisterRosterGrade(std::string_view grade, bool removeLaterCopies)
{
    const ProfileFile file = SettingsFile();
    if (!RegisterInSettingsList(file, settings::GradeStudentInfoIn, grade))
        return false;
    if (!removeLaterCopies)
        return true;
    bool seen = false;
    for (int key = 1; key <= settings::kListKeys; ++key) {
        const std::string name = std::to_string(key);
        if (file.readString(settings::GradeStudentInfoIn, name, settings::kNull, settings::kNameBufferBytes) != grade)
            continue;
        if (seen)
            file.write(settings::GradeStudentInfoIn, name, std::nullopt);
        seen = true;
    }
    return true;
}

ImportOutcome SaveImportedRoster(std::string_view grade, const RosterImport& import, bool removeLaterCopies)
{
    ImportOutcome outcome;
    if (!import.error.empty() || import.lines.empty()) {
        outcome.messages.push_back(import.error.empty() ? "没有读到任何学生信息，请检查" : import.error);
        return outcome;
    }
    if (!WriteRosterLines(grade, import.lines)) {
        outcome.messages.push_back(RosterWriteError(grade));
        return outcome;
    }
    outcome.saved = true;
    if (import.cleanedFields > 0)
        outcome.messages.push_back("有" + std::to_string(import.cleanedFields)
                                   + "项内容中的逗号已改为全角逗号“，”、换行已改为空格，以免拆开学生信息行");
    if (RegisterRosterGrade(grade, removeLaterCopies))
        outcome.messages.emplace_back(kImportSucceeded);
    else
        outcome.messages.push_back("学生信息已保存，但“" + std::string(grade) + "”未能登记到qmk.ini（已登记的年级已满"
                                   + std::to_string(settings::kListKeys) + "个或文件无法写入），其他窗口中无法选择该年级");
    return outcome;
}

} // namespace qmk
