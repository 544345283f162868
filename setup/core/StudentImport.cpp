// Builds a grade's roster from a spreadsheet, a CSV file or pasted text, and saves and registers it.
#include "StudentImport.h"

#include "ClassFilter.h"
#include "CNumbers.h"
#include "ExamNumberColumnChoice.h"
#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "RegularFile.h"
#include "RosterBuilder.h"
#include "RosterColumns.h"
#include "RosterFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "SettingsList.h"
#include "SpreadsheetReader.h"
#include "TextFile.h"
#include "TextRecords.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qmk {
namespace {

// Columns A to Z: far more than a class list has beside its exam number, name and class. A CSV record
// keeps as many fields.
constexpr int kSpreadsheetColumns = 26;
constexpr std::size_t kRosterFields = kSpreadsheetColumns;
// Far above any student list a teacher keeps; a larger file is read into memory whole only to be
// refused, so it is refused by its size.
constexpr std::size_t kMaxCsvBytes = 16u << 20;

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

// Caption rows ("2024级初三学生名单", often merged across the columns) may stand above the title row; the
// title is looked for among this many rows of a sheet, or records of a file.
constexpr int kTitleSearchRows = 10;

std::string ClassNumber(std::string_view field) { return std::to_string(LeadingInteger(field)); }

// A student's class: the integer value of a class written as a number ("02", "3班"), as the import always took it;
// a class written as text ("初三(1)班", "2023级高一(12)班") as it is written, as the workbook import keeps it,
// never 0 and never the year it starts with.
std::string StudentClass(std::string_view field)
{
    if (const std::optional<int> number = WrittenClassNumber(field))
        return std::to_string(*number);
    const std::size_t begin = field.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return ClassNumber(field);
    return std::string(field.substr(begin, field.find_last_not_of(" \t") - begin + 1));
}

// The first of the source's first rows that names the columns, or nothing.
template <typename RowAt>
std::optional<int> NamingRow(int rows, RowAt rowAt)
{
    for (int row = 1; row <= rows; ++row) {
        const std::optional<std::vector<std::string>> fields = rowAt(row);
        if (!fields)
            break;
        if (RosterColumns(*fields).named())
            return row;
    }
    return std::nullopt;
}

// The line of the title record when caption lines stand above it: the first of the first records that
// names the columns; 0 when none does.
int CsvTitleLine(std::string_view text, char separator)
{
    TextRecordReader records(text, separator, kRosterFields);
    std::vector<int> lines;
    const std::optional<int> title = NamingRow(kTitleSearchRows, [&](int) -> std::optional<std::vector<std::string>> {
        const TextRecord* record = records.next();
        while (record && record->blank && !record->quoteLeftOpen)
            record = records.next();
        if (!record || record->quoteLeftOpen)
            return std::nullopt;
        lines.push_back(record->line);
        return record->fields;
    });
    return title ? lines[static_cast<std::size_t>(*title - 1)] : 0;
}

// Takes, where the title line names several columns for the exam number, the one whose numbers fit the
// sheets, counted over the students' lines (`countLines` hands each to the choice); tells the choice.
template <typename CountLines>
void ChooseExamNumberColumn(RosterColumns& columns, int examDigits, RosterBuilder& builder, CountLines countLines)
{
    if (columns.examNumberColumns().size() < 2)
        return;
    ExamNumberColumnChoice choice(columns, examDigits);
    countLines(choice);
    if (const std::optional<std::string> note = choice.choose(columns))
        builder.tell(*note);
}

// Counts the records of the text that follows a title line.
void CountRecords(ExamNumberColumnChoice& choice, std::string_view rest, char separator)
{
    TextRecordReader records(rest, separator, kRosterFields);
    while (const TextRecord* record = records.next()) {
        if (record->quoteLeftOpen)
            break;
        if (!record->blank)
            choice.count(record->fields);
    }
}

// The refusal of a title line at `line` without a column for the exam number or the name.
std::optional<std::string> MissingColumnRefusal(const RosterColumns& columns, int line)
{
    const std::optional<std::string_view> missing = columns.missing();
    if (!missing)
        return std::nullopt;
    return LineText(line) + "：" + MissingColumnText(*missing);
}

// Whether the first line of a source is its title: it names the columns, or its fields are no student's.
bool IsTitleLine(const RosterColumns& columns, const StudentEntry& fields)
{
    return columns.named() || IsRosterTitle(fields.strCode, fields.strClass);
}

// Whether the first line of pasted text is a title.
bool StartsWithTitle(std::string_view text, char separator)
{
    TextRecordReader records(text, separator, kRosterFields);
    const TextRecord* first = records.next();
    const std::vector<std::string> fields = first ? first->fields : std::vector<std::string>();
    const RosterColumns columns(fields);
    return IsTitleLine(columns, columns.student(fields));
}

// A quote opened in the line and closed nowhere: the rest of the text would be one field.
std::string UnclosedQuote(const TextRecord& record)
{
    return LineText(record.line) + "的引号“\"”没有与之配对的引号，请检查";
}

// The cell texts of a sheet's row, column A first.
std::vector<std::string> RowTexts(const SpreadsheetReader& reader, int row)
{
    std::vector<std::string> texts;
    for (int column = 0; column < kSpreadsheetColumns; ++column)
        texts.push_back(reader.text(row, column));
    return texts;
}

// Why a CSV file gave no bytes: it is missing, is no file (a folder, a pipe, a device) or cannot be read.
std::string UnreadableCsv(const std::filesystem::path& path, RegularFile::Opening opening)
{
    if (opening == RegularFile::Opening::Missing)
        return "没有找到 " + path.string() + "。";
    if (opening == RegularFile::Opening::NotARegularFile)
        return path.string() + " 不是文件，无法读取。";
    return "无法读取 " + path.string() + "。";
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
    return IsClassTitle(className) || !allDigits;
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

RosterImport ImportFromSpreadsheet(const std::filesystem::path& path, int examDigits)
{
    RosterBuilder builder(examDigits, path.filename().string());
    SpreadsheetReader reader;
    if (!reader.open(path, kSpreadsheetColumns)) {
        builder.fail(reader.error());
        return std::move(builder).finish();
    }
    // Caption rows above a title row are passed over.
    int row = NamingRow(kTitleSearchRows, [&](int r) { return std::optional(RowTexts(reader, r)); }).value_or(1);
    const std::vector<std::string> firstRow = RowTexts(reader, row);
    RosterColumns columns(firstRow);
    if (const std::optional<std::string> refusal = MissingColumnRefusal(columns, row)) {
        builder.fail(*refusal);
        return std::move(builder).finish();
    }
    // The students end where none of the exam-number columns holds a number.
    ChooseExamNumberColumn(columns, examDigits, builder, [&](ExamNumberColumnChoice& choice) {
        for (int r = row + 1; r <= row + CQMKApp::kMaxStudents + 1; ++r) {
            const std::vector<std::string> texts = RowTexts(reader, r);
            const auto holdsNumber = [&](const ExamNumberColumn& candidate) { return !texts[candidate.column].empty(); };
            if (std::ranges::none_of(columns.examNumberColumns(), holdsNumber))
                break;
            choice.count(texts);
        }
    });
    StudentEntry first = columns.student(firstRow);
    // Row 1 is the title when it names the columns or holds no student; with A1 empty there is neither.
    if (columns.named() || (!first.strCode.empty() && IsRosterTitle(first.strCode, first.strClass))) {
        if (!builder.addTitle(std::move(first), row))
            return std::move(builder).finish();
        ++row;
    } else {
        // A sheet without a title row would lose its first student to the readers, which skip line 1.
        builder.addTitle(std::string(kRosterTitle), row);
    }
    // The students end at the first row without an exam number.
    for (;; ++row) {
        StudentEntry student = columns.student(RowTexts(reader, row));
        if (student.strCode.empty() || !builder.addStudent(std::move(student), row))
            break;
    }
    return std::move(builder).finish();
}

RosterImport ImportFromCsv(const std::filesystem::path& path, int examDigits)
{
    RegularFile file(path);
    // One byte beyond the limit tells a file over it, however fast the file grows.
    const std::optional<std::string> bytes = file.read(kMaxCsvBytes + 1);
    if (!bytes) {
        RosterImport unreadable;
        unreadable.error = UnreadableCsv(path, file.opening());
        return unreadable;
    }
    // The roster cannot quote a field, so a name holding a comma cannot be kept as it is written.
    RosterBuilder builder(examDigits, path.filename().string(), FieldComma::Refuse);
    if (bytes->size() > kMaxCsvBytes) {
        builder.fail("文件超过" + std::to_string(kMaxCsvBytes >> 20) + "MB，不是学生信息表，请检查");
        return std::move(builder).finish();
    }
    // Spreadsheets and online forms save CSV in the system code page, in UTF-8 with or without a byte-order
    // mark, or in UTF-16. The import ends within a line of what the roster can hold, however many lines
    // follow.
    const OutsideText outside = ReadOutsideText(*bytes);
    const std::string& text = outside.utf8;
    const char separator = SavedTextSeparator(text);
    // Caption lines above a title line are passed over.
    const int titleLine = CsvTitleLine(text, separator);
    std::optional<RosterColumns> columns;
    TextRecordReader records(text, separator, kRosterFields);
    while (const TextRecord* record = records.next()) {
        if (record->quoteLeftOpen) {
            builder.fail(UnclosedQuote(*record));
            break;
        }
        // A line of commas and blanks only, as spreadsheet programs leave after the last row, holds no student.
        if (record->blank || record->line < titleLine)
            continue;
        // A NUL, as UTF-16 without its byte-order mark holds, is refused before the fields are counted: its
        // bytes may split the line anywhere.
        const auto holdsNul = [](const std::string& field) { return field.find('\0') != std::string::npos; };
        if (std::ranges::any_of(record->fields, holdsNul)) {
            builder.fail(NulRefusal(record->line));
            break;
        }
        const bool first = !columns;
        if (first) {
            columns.emplace(record->fields);
            if (const std::optional<std::string> refusal = MissingColumnRefusal(*columns, record->line)) {
                builder.fail(*refusal);
                break;
            }
            ChooseExamNumberColumn(*columns, examDigits, builder, [&](ExamNumberColumnChoice& choice) {
                CountRecords(choice, records.rest(), separator);
            });
        }
        if (record->count < columns->fieldsNeeded()) {
            const std::size_t needed = columns->fieldsNeeded();
            const std::string s(1, separator == '\t' ? ' ' : separator);
            // Without a title line among the first lines, a short first line may be a caption above one
            // further down: both are told.
            const std::string noTitle = first && !columns->named() ? "，前" + std::to_string(kTitleSearchRows)
                                                                         + "行中也没有找到标题行（写有考号、姓名的一行）"
                                                                   : "";
            builder.fail(LineText(record->line) + "只有" + std::to_string(record->count) + "项，"
                         + (needed == 3 ? "每行应为“考号" + s + "姓名" + s + "班级”"
                                        : "按标题行应有" + std::to_string(needed) + "项")
                         + (separator == '\t' ? "（以制表符分隔）" : "") + noTitle + "，请检查");
            break;
        }
        StudentEntry entry = columns->student(record->fields);
        // Any line whose class is "班级" or "班别" is a title, that class kept without its blanks.
        const bool classTitle = IsClassTitle(entry.strClass);
        const bool title = classTitle || (first && IsTitleLine(*columns, entry));
        entry.strClass = classTitle ? TitleWithoutBlanks(entry.strClass)
                         : title    ? ClassNumber(entry.strClass)
                                    : StudentClass(entry.strClass);
        // A title keeps the first student from being taken for the title.
        if (first && !title)
            builder.addTitle(std::string(kRosterTitle), record->line);
        const bool added = title ? builder.addTitle(std::move(entry), record->line)
                                 : builder.addStudent(std::move(entry), record->line);
        if (!added)
            break;
    }
    RosterImport import = std::move(builder).finish();
    import.notice = UndecidedEncodingNotice(outside);
    return import;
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

RosterImport ImportFromPastedText(std::string_view text, TextSeparator separator, int examDigits)
{
    RosterBuilder builder(examDigits);
    std::optional<RosterColumns> columns;
    TextRecordReader records(text, SeparatorChar(separator), kRosterFields);
    while (const TextRecord* record = records.next()) {
        if (record->quoteLeftOpen) {
            builder.fail(UnclosedQuote(*record));
            break;
        }
        if (record->count == 1 && record->fields[0].empty())
            continue;
        if (record->count != 3) {
            builder.fail(std::to_string(record->count) + "格式有误，请检查");
            break;
        }
        const bool first = !columns;
        if (first) {
            columns.emplace(record->fields);
            if (const std::optional<std::string> refusal = MissingColumnRefusal(*columns, record->line)) {
                builder.fail(*refusal);
                break;
            }
            ChooseExamNumberColumn(*columns, examDigits, builder, [&](ExamNumberColumnChoice& choice) {
                CountRecords(choice, records.rest(), SeparatorChar(separator));
            });
        }
        StudentEntry entry = columns->student(record->fields);
        const bool title = first && IsTitleLine(*columns, entry);
        entry.strClass = title ? ClassNumber(entry.strClass) : StudentClass(entry.strClass);
        if (!(title ? builder.addTitle(std::move(entry), record->line)
                    : builder.addStudent(std::move(entry), record->line)))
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
    if (!import.notice.empty())
        outcome.messages.push_back(import.notice);
    outcome.messages.insert(outcome.messages.end(), import.notes.begin(), import.notes.end());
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
