// Writes the sample picture and a printable blank sheet of every sheet type below a given folder.
#include "SheetRenderer.h"

#include "CardCatalog.h"
#include "DeliveredFiles.h"

#include <filesystem>
#include <iostream>
#include <string>

#include <opencv2/imgcodecs.hpp>

namespace {

constexpr int kSampleCellSize = 24;     // the preview beside the sheet-type list
constexpr int kPrintableCellSize = 48;  // about 150 dpi on paper
constexpr int kWhitePaper = 255;

// Default render options with only the cell size changed; paper grey and labels keep their
// defaults.
RenderOptions WithCellSize(int cellSize)
{
    RenderOptions options;
    options.cellSize = cellSize;
    return options;
}

// Parent folders are created first; a folder error or a failed image write both print the path and
// return false.
bool Write(const std::filesystem::path& file, const cv::Mat& image)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!error && cv::imwrite(file.string(), image))
        return true;
    std::cerr << "cannot write " << file.string() << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const CardType& type : CardTypeTable()) {
        // A sheet type with no layout ends the whole run at once with exit code 1.
        const auto card = CreateCard(type.className);
        if (!card) {
            std::cerr << "no layout " << type.className << '\n';
            return 1;
        }
        // The sample keeps the default camera-like paper grey, while the printable sheet uses
        // white paper and twice the cell size.
        const RenderedSheet sample = RenderSheet(*card, {}, WithCellSize(kSampleCellSize));
        RenderOptions printableOptions = WithCellSize(kPrintableCellSize);
        printableOptions.paperGrey = kWhitePaper;
        const RenderedSheet printable = RenderSheet(*card, {}, printableOptions);
        const std::filesystem::path printableName =
            std::filesystem::path(qmk::delivered::kPrintableSheetFolder) / (std::string(type.className) + ".png");
        // The first failed write ends the run, and because || short-circuits, a failed sample
        // skips its printable; files already written stay.
        if (!Write(folder / type.samplePicture, sample.image) || !Write(folder / printableName, printable.image))
            return 1;
    }
    return 0;
}
