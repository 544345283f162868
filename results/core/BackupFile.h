// interrupt.bak: the running backup of a grading run, from which an interrupted run is resumed.
#pragma once

#include "FileFailure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CQMKApp;
class ResultTable;

// One backup in the working directory for every grade and both grading windows.
std::filesystem::path BackupFilePath();

// One blank-separated key line per slot ("1 S A 1.0", "2 M BCD 2.0 SC 0.0"), "阅卷记录", the title
// "序号,考号,姓名,班级,总分," with the question titles, then every row from the top. The lines are the
// backup as the list stands now: they can be written while the list goes on changing.
std::vector<std::string> BackupFileLines(const CQMKApp& key, const ResultTable& table);

// Replaces the backup with the lines; the failure when it could not. The backup is replaced whole, by
// one writer at a time: whenever the program ends, it is the one before or the one after.
std::optional<FileFailure> WriteBackup(const std::vector<std::string>& lines);
std::optional<FileFailure> WriteBackup(const CQMKApp& key, const ResultTable& table);
