// Draws an answer sheet of any layout as it comes off the printer, with chosen digits and bubbles filled.
#pragma once

#include "SheetScene.h"

#include <map>
#include <string>

#include <opencv2/core/mat.hpp>

class Card;

struct SheetMarks {
    // One character per exam-number digit column from the left: '0'..'9' fills that digit's bubble,
    // anything else ('X', ' ') leaves the column blank. Extra characters are ignored.
    std::string examNumber;
    // Question number -> option letters to fill, e.g. {12, "BD"}. Letters beyond the question's
    // options and questions outside the layout are ignored.
    std::map<int, std::string> answers;
};

struct RenderOptions {
    cv::Size size;         // flat sheet in pixels; empty: cellSize pixels per grid cell each way
    int cellSize = 32;
    bool printLabels = true;  // question numbers, option letters and digits in the bubbles
    int paperGrey = 242;      // paper as a camera sees it; 255 for a sheet to print
};

// The whole image is the printed area: its black frame runs along the image's edge, so a finder that
// locates the frame and rectifies the sheet recovers the layout's grid over the full image. The
// orientation mark fills the top-left cell; bubbles, letters and numbers are printed in a light ink
// that the sheet's adaptive threshold drops, and filled bubbles are dark.
struct RenderedSheet {
    cv::Mat image;            // 8-bit grey
    float cellWidth = 0.0f;   // image width / getxnum, as the readers compute it
    float cellHeight = 0.0f;  // image height / getynum
};

RenderedSheet RenderSheet(const Card& card, const SheetMarks& marks, const RenderOptions& options);

// Grey levels of the ink on the sheet, for tests that need to reason about them.
namespace SheetInk {
constexpr int kPrint = 212;   // bubble outlines and labels: light enough to vanish when thresholded
constexpr int kPencil = 40;   // a filled bubble or digit
constexpr int kFrame = 12;    // the border and the orientation mark
} // namespace SheetInk
