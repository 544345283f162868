// Draws a flat answer sheet from a layout: frame, orientation mark, exam-number grid, bubbles and marks.
#include "SheetRenderer.h"

#include "Card.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kSubPixelBits = 4;  // cv drawing calls take fixed-point coordinates with this shift
// Pixel coordinates are multiplied by this factor of 16 to become fixed-point for the ellipse
// calls.
constexpr double kSubPixel = 1 << kSubPixelBits;
constexpr double kBubbleHalfWidth = 0.40;   // of a cell
constexpr double kBubbleHalfHeight = 0.34;
constexpr double kFrameShare = 0.12;        // frame thickness as a share of the smaller cell side
const int kFont = cv::FONT_HERSHEY_SIMPLEX;

// Geometry of the layout's grid over the image, cells counted from 1 as the layout does.
class SheetPainter {
public:
    // The cell sizes are kept as doubles so non-integer cells from an explicit image size keep
    // their fractions.
    SheetPainter(cv::Mat& image, float cellWidth, float cellHeight)
        : image_(image), w_(cellWidth), h_(cellHeight) {}

    // Cells are numbered from 1, so with 32-pixel cells column 3 has its centre at x = 2.5 * 32 =
    // 80.
    cv::Point2d centre(int column, int row) const { return {(column - 0.5) * w_, (row - 0.5) * h_}; }

    void bubble(int column, int row, bool filled)
    {
        const cv::Point2d c = centre(column, row);
        // Axes are half-widths in fixed point: a 32-pixel cell gives 0.40 * 32 * 16 = 204, that is
        // 12.75 pixels across and 10.875 pixels down.
        const cv::Size axes(static_cast<int>(kBubbleHalfWidth * w_ * kSubPixel),
                            static_cast<int>(kBubbleHalfHeight * h_ * kSubPixel));
        const cv::Point fixedCentre(static_cast<int>(c.x * kSubPixel), static_cast<int>(c.y * kSubPixel));
        // A filled bubble is a solid dark ellipse; an empty one is an outline in the light print
        // ink that the threshold drops.
        if (filled)
            cv::ellipse(image_, fixedCentre, axes, 0, 0, 360, SheetInk::kPencil, cv::FILLED, cv::LINE_AA,
                        kSubPixelBits);
        else
            cv::ellipse(image_, fixedCentre, axes, 0, 0, 360, SheetInk::kPrint, lineWidth(), cv::LINE_AA,
                        kSubPixelBits);
    }

    // Centres `text` in the cell, as large as fits a share of the cell.
    void label(int column, int row, const std::string& text, double heightShare)
    {
        int baseline = 0;
        // The text is measured at scale 1 and scaled linearly, so its height reaches heightShare
        // of the cell unless its width would pass 80% of the cell.
        const cv::Size unit = cv::getTextSize(text, kFont, 1.0, 1, &baseline);
        const double scale = std::min(heightShare * h_ / unit.height, 0.8 * w_ / unit.width);
        const cv::Point2d c = centre(column, row);
        // putText places the origin at the text's bottom left, so adding half the scaled height
        // centres the text vertically about the cell centre.
        const cv::Point origin(static_cast<int>(c.x - unit.width * scale / 2),
                               static_cast<int>(c.y + unit.height * scale / 2));
        cv::putText(image_, text, origin, kFont, scale, SheetInk::kPrint, 1, cv::LINE_AA);
    }

    void box(int column, int row)
    {
        const cv::Point2d c = centre(column, row);
        // The box spans 80% of the cell each way around its centre, in the light print ink.
        cv::rectangle(image_, cv::Point(static_cast<int>(c.x - 0.4 * w_), static_cast<int>(c.y - 0.4 * h_)),
                      cv::Point(static_cast<int>(c.x + 0.4 * w_), static_cast<int>(c.y + 0.4 * h_)),
                      SheetInk::kPrint, lineWidth(), cv::LINE_AA);
    }

    void frameAndOrientationMark()
    {
        // Frame thickness is 12% of the smaller cell side, never below 2 pixels: a 32-pixel cell
        // gives lround(3.84) = 4.
        const int t = std::max(2, static_cast<int>(std::lround(kFrameShare * std::min(w_, h_))));
        const int width = image_.cols;
        const int height = image_.rows;
        const cv::Rect whole(0, 0, width, height);
        // The orientation mark covers the first cell, rounded up so fractional cell sizes leave no
        // light gap at its edge.
        const cv::Rect mark(0, 0, static_cast<int>(std::ceil(w_)), static_cast<int>(std::ceil(h_)));
        for (const cv::Rect area : {cv::Rect(0, 0, width, t), cv::Rect(0, height - t, width, t),
                                    cv::Rect(0, 0, t, height), cv::Rect(width - t, 0, t, height), mark})
            image_(area & whole).setTo(SheetInk::kFrame);
    }

private:
    // Line width is a twentieth of the smaller cell side, at least 1: 32-pixel cells give 1,
    // 48-pixel cells give 2.
    int lineWidth() const { return std::max(1, static_cast<int>(std::min(w_, h_) / 20)); }

    cv::Mat& image_;
    double w_;
    double h_;
};

cv::Point OptionCell(const Card& card, int question, int option)
{
    const int x = card.getpointx(question);
    const int y = card.getpointy(question);
    // A zero getrord runs the options down from the question's cell; any other value runs them to
    // the right.
    return card.getrord(question) == 0 ? cv::Point(x, y + option) : cv::Point(x + option, y);
}

// Question numbers go in the cell before option A: left of it when the options run right, above it
// when they run down.
cv::Point LabelCell(const Card& card, int question)
{
    const cv::Point first = OptionCell(card, question, 0);
    return card.getrord(question) == 0 ? cv::Point(first.x, first.y - 1) : cv::Point(first.x - 1, first.y);
}

bool IsFilled(const SheetMarks& marks, int question, int option)
{
    const auto answer = marks.answers.find(question);
    // Letters are matched exactly, so a lowercase letter in the marks fills nothing.
    return answer != marks.answers.end() &&
           answer->second.find(static_cast<char>('A' + option)) != std::string::npos;
}

void DrawExamNumberArea(SheetPainter& painter, const Card& card, const SheetMarks& marks, bool labels)
{
    for (int i = 0; i < card.getcodenum(); ++i) {
        const int column = card.getcodex() + i;
        // Columns beyond the given string are treated as blank.
        const char wanted = i < static_cast<int>(marks.examNumber.size()) ? marks.examNumber[i] : ' ';
        // With labels, a box is drawn in the row just above the column's digit bubbles.
        if (labels)
            painter.box(column, card.getcodey() - 1);
        for (int digit = 0; digit <= 9; ++digit) {
            // Any character that is not a digit leaves all ten bubbles of the column empty.
            const bool filled = wanted == '0' + digit;
            painter.bubble(column, card.getcodey() + digit, filled);
            // Digits and letters are printed only in empty bubbles, so a filled bubble stays a
            // solid dark ellipse.
            if (labels && !filled)
                painter.label(column, card.getcodey() + digit, std::to_string(digit), 0.4);
        }
    }
}

void DrawQuestions(SheetPainter& painter, const Card& card, const SheetMarks& marks, bool labels)
{
    for (int question = 1; question <= card.getmaxanswernum(); ++question) {
        if (labels) {
            const cv::Point cell = LabelCell(card, question);
            painter.label(cell.x, cell.y, std::to_string(question), 0.45);
        }
        for (int option = 0; option < card.getpointsize(question); ++option) {
            const cv::Point cell = OptionCell(card, question, option);
            const bool filled = IsFilled(marks, question, option);
            painter.bubble(cell.x, cell.y, filled);
            if (labels && !filled)
                painter.label(cell.x, cell.y, std::string(1, static_cast<char>('A' + option)), 0.4);
        }
    }
}

} // namespace

RenderedSheet RenderSheet(const Card& card, const SheetMarks& marks, const RenderOptions& options)
{
    // With no explicit size each cell is cellSize pixels square: a 20 x 30 grid at 32 pixels gives
    // a 640 x 960 image.
    const cv::Size size = options.size.empty()
                              ? cv::Size(card.getxnum() * options.cellSize, card.getynum() * options.cellSize)
                              : options.size;
    RenderedSheet rendered;
    rendered.image = cv::Mat(size, CV_8UC1, cv::Scalar(options.paperGrey));
    // The cell sizes are derived from the final image, so an explicit size can give cells that are
    // not whole pixels, as the readers compute them.
    rendered.cellWidth = static_cast<float>(size.width) / static_cast<float>(card.getxnum());
    rendered.cellHeight = static_cast<float>(size.height) / static_cast<float>(card.getynum());

    SheetPainter painter(rendered.image, rendered.cellWidth, rendered.cellHeight);
    // The frame and mark are drawn first; the bubbles and labels are drawn over them afterwards.
    painter.frameAndOrientationMark();
    DrawExamNumberArea(painter, card, marks, options.printLabels);
    DrawQuestions(painter, card, marks, options.printLabels);
    return rendered;
}
