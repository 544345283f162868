// The printed geometry of the 38 built-in sheets: one run table per full-size sheet, minis derived.
#pragma once

#include "LayoutGeometry.h"

namespace gridora {

// Full-size sheets: {questions, columns, rows, exam-number column, exam-number row, runs}.

inline constexpr QuestionRun kCard20vRuns[] = {
    Down(1, 5, 7, 6), Down(6, 10, 13, 6), Down(11, 15, 7, 12), Down(16, 20, 13, 12),
};
// Four runs of five questions cover questions 1 to 20 in order, with no gap or overlap, ending at
// the count in the first field.
inline constexpr LayoutGeometry kCard20v{20, 18, 16, 2, 6, kCard20vRuns};

inline constexpr QuestionRun kCard20hRuns[] = {
    Right(1, 5, 8, 5), Right(6, 10, 14, 5), Right(11, 15, 8, 11), Right(16, 20, 14, 11),
};
// Each h table has the same columns, rows and exam-number cell as its v table; only the runs
// differ, with Right in place of Down.
inline constexpr LayoutGeometry kCard20h{20, 18, 16, 2, 6, kCard20hRuns};

inline constexpr QuestionRun kCard30vRuns[] = {
    Down(1, 5, 7, 6), Down(6, 10, 13, 6), Down(11, 15, 19, 6), Down(16, 20, 7, 12),
    Down(21, 25, 13, 12), Down(26, 30, 19, 12),
};
// Six runs of five questions; the grid widens to 24 columns but keeps the 16 rows of the
// 20-question sheets.
inline constexpr LayoutGeometry kCard30v{30, 24, 16, 2, 6, kCard30vRuns};

inline constexpr QuestionRun kCard30hRuns[] = {
    Right(1, 5, 8, 5), Right(6, 10, 14, 5), Right(11, 15, 20, 5), Right(16, 20, 8, 11),
    Right(21, 25, 14, 11), Right(26, 30, 20, 11),
};
// Six Right runs of five questions on the same 24 by 16 grid as kCard30v.
inline constexpr LayoutGeometry kCard30h{30, 24, 16, 2, 6, kCard30hRuns};

inline constexpr QuestionRun kCard40vRuns[] = {
    Down(1, 5, 7, 6), Down(6, 10, 13, 6), Down(11, 15, 19, 6), Down(16, 20, 7, 12),
    Down(21, 25, 13, 12), Down(26, 30, 19, 12), Down(31, 35, 13, 18), Down(36, 40, 19, 18),
};
// Eight runs of five questions; only the rows grow, from 16 to 22, compared with the 30-question
// sheets.
inline constexpr LayoutGeometry kCard40v{40, 24, 22, 2, 6, kCard40vRuns};

inline constexpr QuestionRun kCard40hRuns[] = {
    Right(1, 5, 8, 5), Right(6, 10, 14, 5), Right(11, 15, 20, 5), Right(16, 20, 8, 11),
    Right(21, 25, 14, 11), Right(26, 30, 20, 11), Right(31, 35, 14, 17), Right(36, 40, 20, 17),
};
// Eight Right runs of five questions on the 24 by 22 grid of kCard40v.
inline constexpr LayoutGeometry kCard40h{40, 24, 22, 2, 6, kCard40hRuns};

inline constexpr QuestionRun kCard50vRuns[] = {
    Down(1, 5, 8, 6), Down(6, 10, 14, 6), Down(11, 15, 20, 6), Down(16, 20, 8, 12),
    Down(21, 25, 14, 12), Down(26, 30, 20, 12), Down(31, 35, 2, 18), Down(36, 40, 8, 18),
    Down(41, 45, 14, 18), Down(46, 50, 20, 18),
};
// Ten runs of five questions; here the exam-number column is 3 rather than 2, as on the 70, 75 and
// 80 sheets.
inline constexpr LayoutGeometry kCard50v{50, 25, 22, 3, 6, kCard50vRuns};

inline constexpr QuestionRun kCard50hRuns[] = {
    Right(1, 5, 9, 5), Right(6, 10, 15, 5), Right(11, 15, 21, 5), Right(16, 20, 9, 11),
    Right(21, 25, 15, 11), Right(26, 30, 21, 11), Right(31, 35, 3, 17), Right(36, 40, 9, 17),
    Right(41, 45, 15, 17), Right(46, 50, 21, 17),
};
// Ten Right runs of five questions with the same 25 by 22 grid and exam-number cell as kCard50v.
inline constexpr LayoutGeometry kCard50h{50, 25, 22, 3, 6, kCard50hRuns};

inline constexpr QuestionRun kCard60vRuns[] = {
    Down(1, 5, 7, 6), Down(6, 10, 13, 6), Down(11, 15, 19, 6), Down(16, 20, 7, 12),
    Down(21, 25, 13, 12), Down(26, 30, 19, 12), Down(31, 35, 7, 18), Down(36, 40, 13, 18),
    Down(41, 45, 19, 18), Down(46, 50, 7, 24), Down(51, 55, 13, 24), Down(56, 60, 19, 24),
};
// Twelve runs of five questions on a 24 by 28 grid.
inline constexpr LayoutGeometry kCard60v{60, 24, 28, 2, 6, kCard60vRuns};

inline constexpr QuestionRun kCard60hRuns[] = {
    Right(1, 5, 8, 5), Right(6, 10, 14, 5), Right(11, 15, 20, 5), Right(16, 20, 8, 11),
    Right(21, 25, 14, 11), Right(26, 30, 20, 11), Right(31, 35, 8, 17), Right(36, 40, 14, 17),
    Right(41, 45, 20, 17), Right(46, 50, 8, 23), Right(51, 55, 14, 23), Right(56, 60, 20, 23),
};
// Twelve Right runs of five questions on the grid of kCard60v.
inline constexpr LayoutGeometry kCard60h{60, 24, 28, 2, 6, kCard60hRuns};

inline constexpr QuestionRun kCard70vRuns[] = {
    Down(1, 5, 8, 6), Down(6, 10, 14, 6), Down(11, 15, 20, 6), Down(16, 20, 8, 12),
    Down(21, 25, 14, 12), Down(26, 30, 20, 12), Down(31, 35, 2, 18), Down(36, 40, 8, 18),
    Down(41, 45, 14, 18), Down(46, 50, 20, 18), Down(51, 55, 2, 24), Down(56, 60, 8, 24),
    Down(61, 65, 14, 24), Down(66, 70, 20, 24),
};
// Fourteen runs of five questions on a 25 by 28 grid.
inline constexpr LayoutGeometry kCard70v{70, 25, 28, 3, 6, kCard70vRuns};

inline constexpr QuestionRun kCard70hRuns[] = {
    Right(1, 5, 9, 5), Right(6, 10, 15, 5), Right(11, 15, 21, 5), Right(16, 20, 9, 11),
    Right(21, 25, 15, 11), Right(26, 30, 21, 11), Right(31, 35, 3, 17), Right(36, 40, 9, 17),
    Right(41, 45, 15, 17), Right(46, 50, 21, 17), Right(51, 55, 3, 23), Right(56, 60, 9, 23),
    Right(61, 65, 15, 23), Right(66, 70, 21, 23),
};
// Fourteen Right runs of five questions matching kCard70v's grid and exam-number cell.
inline constexpr LayoutGeometry kCard70h{70, 25, 28, 3, 6, kCard70hRuns};

inline constexpr QuestionRun kCard75vRuns[] = {
    Down(1, 10, 8, 6), Down(11, 15, 19, 6), Down(16, 25, 8, 11), Down(26, 30, 19, 11),
    Down(31, 40, 8, 16), Down(41, 45, 19, 16), Down(46, 55, 8, 21), Down(56, 60, 19, 21),
    Down(61, 65, 2, 26), Down(66, 70, 8, 26), Right(71, 75, 15, 25, 8),
};
// Runs alternate between ten and five questions, and the list ends with a Right run that has a
// fifth argument, the only non-Down run in any v table.
inline constexpr LayoutGeometry kCard75v{75, 24, 30, 3, 6, kCard75vRuns};

inline constexpr QuestionRun kCard75hRuns[] = {
    Right(1, 5, 3, 25), Right(6, 30, 9, 5), Right(31, 50, 15, 5), Right(51, 70, 20, 5),
    Right(71, 75, 15, 25, 8),
};
// Only five runs, of 5, 25, 20, 20 and 5 questions; the first and last runs are written exactly as
// the 80h first run and the 75v last run.
inline constexpr LayoutGeometry kCard75h{75, 24, 30, 3, 6, kCard75hRuns};

inline constexpr QuestionRun kCard80vRuns[] = {
    Down(1, 5, 8, 6), Down(6, 10, 14, 6), Down(11, 15, 20, 6), Down(16, 20, 8, 11),
    Down(21, 25, 14, 11), Down(26, 30, 20, 11), Down(31, 35, 8, 16), Down(36, 40, 14, 16),
    Down(41, 45, 20, 16), Down(46, 50, 8, 21), Down(51, 55, 14, 21), Down(56, 60, 20, 21),
    Down(61, 65, 2, 26), Down(66, 70, 8, 26), Down(71, 75, 14, 26), Down(76, 80, 20, 26),
};
// Sixteen runs of five questions, the most runs of any table here, on a 25 by 30 grid.
inline constexpr LayoutGeometry kCard80v{80, 25, 30, 3, 6, kCard80vRuns};

inline constexpr QuestionRun kCard80hRuns[] = {
    Right(1, 5, 3, 25), Right(6, 30, 9, 5), Right(31, 55, 15, 5), Right(56, 80, 21, 5),
};
// Four runs of 5, 25, 25 and 25 questions, the first identical to kCard75h's first run.
inline constexpr LayoutGeometry kCard80h{80, 25, 30, 3, 6, kCard80hRuns};

inline constexpr QuestionRun kCard90vRuns[] = {
    Down(1, 5, 7, 6), Down(6, 15, 13, 6), Down(16, 20, 7, 12), Down(21, 30, 13, 12),
    Down(31, 40, 2, 18), Down(41, 50, 13, 18), Down(51, 60, 2, 23), Down(61, 70, 13, 23),
    Down(71, 80, 2, 28), Down(81, 90, 13, 28),
};
// The first four runs alternate between five and ten questions, and the last six hold ten each, 90
// questions in all.
inline constexpr LayoutGeometry kCard90v{90, 23, 32, 2, 6, kCard90vRuns};

inline constexpr QuestionRun kCard90hRuns[] = {
    Right(1, 5, 8, 5), Right(6, 10, 13, 5), Right(11, 15, 19, 5), Right(16, 20, 8, 11),
    Right(21, 25, 13, 11), Right(26, 30, 19, 11), Right(31, 45, 3, 17), Right(46, 60, 8, 17),
    Right(61, 75, 14, 17), Right(76, 90, 19, 17),
};
// Six runs of five questions, then four of fifteen, covering questions 31 to 90.
inline constexpr LayoutGeometry kCard90h{90, 23, 32, 2, 6, kCard90hRuns};

inline constexpr QuestionRun kCard100vRuns[] = {
    Down(1, 10, 6, 4), Down(11, 20, 17, 4), Down(21, 30, 6, 9), Down(31, 40, 17, 9),
    Down(41, 50, 6, 14), Down(51, 60, 17, 14), Down(61, 70, 6, 19), Down(71, 80, 17, 19),
    Down(81, 90, 6, 24), Down(91, 100, 17, 24),
};
// Ten runs of ten questions each on a 27 by 28 grid.
inline constexpr LayoutGeometry kCard100v{100, 27, 28, 2, 6, kCard100vRuns};

inline constexpr QuestionRun kCard100hRuns[] = {
    Right(1, 25, 7, 3), Right(26, 50, 12, 3), Right(51, 75, 18, 3), Right(76, 100, 23, 3),
};
// Four runs of 25 questions; like kCard100v, this sheet has no mini table below.
inline constexpr LayoutGeometry kCard100h{100, 27, 28, 2, 6, kCard100hRuns};

// The mini sheets are the full ones printed without their three top rows.
inline constexpr int kMiniDroppedRows = 3;

// Each mini is computed at compile time from its full table, so editing a full table's runs
// changes its mini as well; no mini has a run table of its own.
inline constexpr LayoutGeometry kCard20vMini = WithoutTopRows(kCard20v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard20hMini = WithoutTopRows(kCard20h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard30vMini = WithoutTopRows(kCard30v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard30hMini = WithoutTopRows(kCard30h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard40vMini = WithoutTopRows(kCard40v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard40hMini = WithoutTopRows(kCard40h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard50vMini = WithoutTopRows(kCard50v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard50hMini = WithoutTopRows(kCard50h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard60vMini = WithoutTopRows(kCard60v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard60hMini = WithoutTopRows(kCard60h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard70vMini = WithoutTopRows(kCard70v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard70hMini = WithoutTopRows(kCard70h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard75vMini = WithoutTopRows(kCard75v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard75hMini = WithoutTopRows(kCard75h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard80vMini = WithoutTopRows(kCard80v, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard80hMini = WithoutTopRows(kCard80h, kMiniDroppedRows);
inline constexpr LayoutGeometry kCard90vMini = WithoutTopRows(kCard90v, kMiniDroppedRows);
// Eighteen minis, for the 20- to 90-question sheets; together with the twenty full tables they
// make the 38 layouts.
inline constexpr LayoutGeometry kCard90hMini = WithoutTopRows(kCard90h, kMiniDroppedRows);

} // namespace gridora
