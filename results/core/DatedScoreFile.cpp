// Lines of the dated score file; nothing reads it back, it is the teacher's copy of one exam.
#include "DatedScoreFile.h"

#include "CalendarDate.h"
#include "QMKApp.h"
#include "ScoreReportCsv.h"

std::string DatedExamTitle(const CalendarDate& date, std::string_view grade, std::string_view subject)
{
    // The date text, grade and subject are joined by underscores, for example "<date text>_初一_数学".
    return date.Text() + "_" + std::string(grade) + "_" + std::string(subject);
}

std::string DatedScoreBaseName(const CQMKApp& key, const CalendarDate& date)
{
    // The grade and subject come from the key's stored fields.
    return DatedExamTitle(date, key.m_strGrade, key.m_strSubject);
}

std::filesystem::path DatedScoreFilePath(const std::filesystem::path& gradeFolder, const CQMKApp& key,
                                         const CalendarDate& date)
{
    // The name holds only the day, grade and subject, so two saves of the same exam on one day
    // share this path.
    return gradeFolder / (DatedScoreBaseName(key, date) + ".csv");
}

std::vector<std::string> DatedScoreFileLines(const ResultTable& table, const CQMKApp& key,
                                             const CalendarDate& date)
{
    // The lines come from the shared score-report input laid out as the dated file.
    return qmk::ScoreCsvLines(qmk::ScoreReportInputOf(table, key, date), qmk::kDatedScoreFileLayout);
}
