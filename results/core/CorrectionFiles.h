// What the correction window reads and writes of a grade: its result.csv and its LastExamKeys.csv.
#pragma once

#include "CorrectionList.h"
#include "FileFailure.h"

#include <optional>
#include <string>
#include <string_view>

class CQMKApp;

namespace qmk {

struct CorrectionListLoad {
    CorrectionList list;                 // empty when the file could not be read
    std::optional<std::string> failure;  // the file-error text
};

// The grade's result.csv as the correction window lists it (see CorrectionList).
CorrectionListLoad LoadCorrectionList(std::string_view grade, bool onlyMissed);

// Puts the grade's LastExamKeys.csv into the key as a whole once the file is read; a file that cannot
// be read changes nothing and gives the file-error text.
std::optional<std::string> LoadCorrectionKey(std::string_view grade, CQMKApp& key);

// Writes the list over the grade's result.csv, whole or not at all: on failure the old file stays.
std::optional<FileFailure> SaveCorrectionList(const CorrectionList& list, std::string_view grade);

} // namespace qmk
