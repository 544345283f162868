// Lines of the dated score file; nothing reads it back, it is the teacher's copy of one exam.
#include "DatedScoreFile.h"

#include "CalendarDate.h"
#include "QMKApp.h"
#include "ScoreReportCsv.h"

std::string DatedScoreBaseName(const CQMKApp& key, const CalendarDate& date)
{
    return date.Text() + "_" + key.m_strGrade + "_" + key.m_strSubject;
}

std::filesystem::path DatedScoreFilePath(const std::filesystem::path& gradeFolder, const CQMKApp& key,
                                         const CalendarDate& date)
{
    return gradeFolder / (DatedScoreBaseName(key, date) + ".csv");
}

std::vector<std::string> DatedScoreFileLines(const ResultTable& table, const CQMKApp& key,
                                             const CalendarDate& date)
{
    return qmk::ScoreCsvLines(qmk::ScoreReportInputOf(table, key, date), qmk::kDatedScoreFileLayout);
}
