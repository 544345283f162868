// Correcting a graded sheet by clicks on its picture: the marks under a click and the row scored again.
#pragma once

#include "MarkPoint.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <opencv2/core/mat.hpp>

class CQMKApp;
class ResultTable;

using MarkTable = std::array<MarkPoint, kMarkTableSize>;

// Replaces the table by the cells of a mark file (the first 800 lines, as every reader takes them);
// false, and the table untouched, when the file cannot be read.
bool LoadMarkTable(const std::filesystem::path& markFile, MarkTable& table);

// The first entry whose cell strictly contains (x, y): a click on a border hits nothing.
std::optional<int> HitMarkCell(const MarkTable& table, int x, int y);

// Outlines the cell on the canvas as it was (filled: light grey, 2 pixels; empty: red, 1 pixel) and
// turns its filled flag over.
void ToggleMarkCell(MarkPoint& cell, cv::Mat& canvas);

// "A".."H" for options 1..8, "X" for anything else.
std::string ChoiceLetter(int option);

// The letters filled for a question in the table ("漏选" when none), options A..H in order.
std::string FilledLetters(const MarkTable& table, int itemNo);

// Scores `row` again from the table under the key: every question cell and the total ("%.1f").
void RescoreRow(const CQMKApp& key, const MarkTable& table, ResultTable& results, int row);
