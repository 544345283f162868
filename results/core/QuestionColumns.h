// Which columns of a result list's title are its questions: the "第<n>题" titles the grading windows
// give them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The question columns of a title from column `first` on: the titles there that are questions' ("第",
// the question's number on the sheet, "题"), in a row. A column a teacher adds after them in a
// spreadsheet (主观题, 总成绩, 排名) ends them, and so does the empty title after the last comma of
// result.csv's title.
int QuestionColumnCount(const std::vector<std::string>& utf8Titles, int first);

// A title line as stored (GBK), counted without splitting it: its columns, and its question columns
// from column `first` on.
struct StoredTitleCount {
    int columns = 0;
    int questions = 0;
};
StoredTitleCount CountStoredTitle(std::string_view gbkLine, int first);

} // namespace qmk
