// One answer cell of a graded sheet, as the question reader records it in the sheet's mark table.
#pragma once

// The mark table holds one entry per possible mark code (question * 10 + option, option A = 1).
constexpr int kMarkTableSize = 2004;

struct MarkPoint {
    int nCode = 0;  // question * 10 + option; 0 marks an empty slot
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // cell rectangle in the rectified sheet, both ends included
    bool bFilled = false;
};
