// Reads interrupt.bak back into the exam state and the result table, so an interrupted run goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQMKApp;
class ResultTable;

// What a backup file holds, parsed whole before anything is applied, so a faulty file changes nothing.
class BackupRestore {
public:
    enum class Outcome {
        Restored,         // key, rows, exam settings, layout and roster are in place
        Unreadable,       // the file could not be opened: nothing changed
        FaultyData,       // a key line is faulty or past the key's last slot: nothing changed
        Oversized,        // more bytes, questions or rows than a grade's results can be: nothing changed
        Declined,         // the teacher kept the rows already listed: nothing changed
        RosterUnreadable, // everything but the roster was restored
    };

    struct Result {
        Outcome outcome = Outcome::Restored;
        std::string message;      // what the window reports; empty when restored
        std::optional<int> studentCount;  // students loaded, when the roster was read
    };

    static inline const std::string kFaultyData = "数据有误，请检查";

    // Asked when the table already holds rows, once the file has passed its checks: true clears them,
    // so the backup's rows never stand beside rows of the same sheets; false resumes nothing.
    using ClearListedRows = std::function<bool()>;

    // A backup, or why the file is none: FaultyData, or Oversized with the reason.
    struct Parsed;

    // The file's bytes. FaultyData when a key line of four or six fields has an empty field or lies past
    // the last key slot, or the title is not a backup's; Oversized beyond the limits of
    // ResultFileLimits.h, with more question titles than a key holds, more titles than a list keeps or
    // more records than a grade has students. Nothing is taken of a line beyond what the table keeps.
    static Parsed Parse(std::string_view bytes);

    // Reads, checks and applies the backup at `path`: the key into `app`, the rows into `table`, then
    // grade, subject and sheet type from [LastTime] and the grade's roster. A row equal to a saved line
    // of the exam's result.csv stands for it; the others are sheets of the interrupted run.
    static Result Restore(const std::filesystem::path& path, CQMKApp& app, ResultTable& table,
                          const ClearListedRows& clearListedRows);

    void applyKey(CQMKApp& app) const;
    // Into a table without rows: the backup's title gives its columns and every record becomes a new
    // top row, so the file's last record ends on top. The second form hands the records over instead
    // of copying them.
    void applyRows(ResultTable& table) const&;
    void applyRows(ResultTable& table) &&;

private:
    struct KeySlot {
        int slot = 0;
        int itemNo = 0;
        std::string questionType;
        std::string answer;
        float score = 0;
        std::optional<std::string> judgeMode;  // only a six-field line sets judge mode and partial score
        float partialScore = 0;
    };

    // Columns of the table the backup's records belong to: the window's fixed titles and the
    // backup's question titles.
    std::vector<std::string> tableTitles() const;

    std::vector<KeySlot> m_key;
    bool m_hasRecordPart = false;
    std::vector<std::string> m_questionTitles;
    std::vector<std::vector<std::string>> m_records;
};

struct BackupRestore::Parsed {
    std::optional<BackupRestore> backup;
    Outcome refusal = Outcome::FaultyData;  // when there is no backup
    std::string reason;                     // of an Oversized refusal
};
