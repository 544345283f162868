// Writes the printable answer-sheet workbook: one worksheet per sheet type with its blank sheet, fitted to an A4 page.
#include "CardCatalog.h"
#include "DeliveredFiles.h"

#include <opencv2/imgcodecs.hpp>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Paper code passed to worksheet_set_paper for every worksheet; the same margin in inches is set
// on all four sides below and is subtracted twice from each page side in the sizes that follow.
constexpr int kA4Paper = 9;
constexpr double kMarginInches = 0.4;
// The printable area of an A4 page in pixels of 96 dpi, the unit a worksheet places pictures in.
constexpr double kPageWidthPixels = (8.27 - 2 * kMarginInches) * 96;
constexpr double kPageHeightPixels = (11.69 - 2 * kMarginInches) * 96;
// Height kept free for the title written into the first row, taken off the page height before the
// picture is fitted, so the title and picture share one page.
constexpr double kTitleRowPixels = 30;

// Adds the worksheet of one sheet type; false with the reason printed when its picture is missing.
bool AddSheetType(lxw_workbook* workbook, lxw_format* titleFormat, const CardType& type, const fs::path& picture)
{
    // The picture is decoded only to learn its width and height; the workbook later embeds the
    // file by its path, not this decoded copy.
    const cv::Mat image = cv::imread(picture.string(), cv::IMREAD_GRAYSCALE);
    if (image.empty()) {
        std::cerr << "cannot read " << picture.string() << '\n';
        return false;
    }
    std::string name(type.displayName);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
    if (!sheet) {
        std::cerr << "no worksheet may be named " << name << '\n';
        return false;
    }
    // A picture wider than tall swaps the page's width and height for the fit and turns the page
    // to landscape below.
    const bool landscape = image.cols > image.rows;
    const double pageWidth = landscape ? kPageHeightPixels : kPageWidthPixels;
    const double pageHeight = (landscape ? kPageWidthPixels : kPageHeightPixels) - kTitleRowPixels;
    // The smaller of the two ratios keeps the aspect and fits both sides: a 1000 x 1400 portrait
    // picture gets min(717.12 / 1000, 1015.44 / 1400) = 0.717, so its width fills the page.
    const double scale = std::min(pageWidth / image.cols, pageHeight / image.rows);

    worksheet_set_paper(sheet, kA4Paper);
    if (landscape)
        worksheet_set_landscape(sheet);
    worksheet_set_margins(sheet, kMarginInches, kMarginInches, kMarginInches, kMarginInches);
    worksheet_center_horizontally(sheet);
    // Printing is also fitted to one page across and one down, on top of the scaled picture.
    worksheet_fit_to_pages(sheet, 1, 1);
    worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
    worksheet_write_string(sheet, 0, 0, name.c_str(), titleFormat);
    lxw_image_options options{};
    options.x_scale = scale;
    options.y_scale = scale;
    options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    options.description = name.data();
    // The title sits in the first row and the picture is anchored one row below it; the result is
    // true only when the insertion succeeds.
    return worksheet_insert_image_opt(sheet, 1, 0, picture.string().c_str(), &options) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder holding Gridora/printable>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path output = folder / qmk::delivered::kAnswerSheetWorkbook;
    lxw_workbook* workbook = workbook_new(output.string().c_str());
    if (!workbook) {
        std::cerr << "cannot create " << output.string() << '\n';
        return 1;
    }
    lxw_format* titleFormat = workbook_add_format(workbook);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    bool complete = true;
    // Because && short-circuits, the first failing sheet type stops the adding: later types get no
    // worksheet and no error message.
    for (const CardType& type : CardTypeTable()) {
        const fs::path picture =
            folder / qmk::delivered::kPrintableSheetFolder / (std::string(type.className) + ".png");
        complete = complete && AddSheetType(workbook, titleFormat, type, picture);
    }
    // Close runs even after a failure, since it is what writes and releases the workbook.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        std::cerr << "cannot write " << output.string() << ": " << lxw_strerror(closed) << '\n';
    // A failed sheet type or a failed write removes the output, so no partial workbook is left
    // behind; both cases exit with 1.
    if (!complete || closed != LXW_NO_ERROR) {
        fs::remove(output);
        return 1;
    }
    return 0;
}
