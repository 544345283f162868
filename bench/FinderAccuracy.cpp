// Prints how often each sheet finder finds a drawn sheet and how many bubbles are then read right.
#include "EdgeFitSheetTrial.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

struct PictureShape {
    const char* name;
    cv::Size size;
};

// The folder path scales every picture to a width of 600 at its own proportions, so the shapes
// differ in the working image's height and in how much of it the sheet fills.
const PictureShape kShapes[] = {
    {"photo 800x800", {800, 800}},
    {"photo 1000x750", {1000, 750}},
    {"A4 scan 150 dpi", {1240, 1754}},
};

struct Tally {
    int sheets = 0;
    int found = 0;
    long bubbles = 0;
    long bubblesRight = 0;

    void add(const cv::Mat& sheet, const SheetTrial& trial)
    {
        ++sheets;
        if (sheet.empty())
            return;
        ++found;
        const ReadBack read = ReadBackSheet(sheet, trial);
        bubbles += read.bubbles;
        bubblesRight += read.bubblesRight;
    }
};

double Percent(long part, long whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void PrintRow(const std::string& shape, const std::string& group, const std::map<SheetFinder, Tally>& tallies)
{
    std::printf("%-17s %-22s", shape.c_str(), group.c_str());
    for (const SheetFinder finder : kSheetFinders) {
        const Tally& t = tallies.at(finder);
        std::printf("   %4d  %6.1f%%  %6.1f%%", t.sheets, Percent(t.found, t.sheets), Percent(t.bubblesRight, t.bubbles));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int trialsPerShape = argc > 1 ? std::atoi(argv[1]) : 264;
    std::printf("Sheets found, and bubbles read right on the found sheets, by the image-folder path.\n");
    std::printf("%-17s %-22s", "picture", "distortion");
    for (const SheetFinder finder : kSheetFinders)
        std::printf("   %-24.*s", static_cast<int>(SheetFinderName(finder).size()), SheetFinderName(finder).data());
    std::printf("\n%-40s", "");
    for (std::size_t i = 0; i < std::size(kSheetFinders); ++i)
        std::printf("   %4s  %7s  %7s", "n", "found", "bubbles");
    std::printf("\n");

    EdgeFittingFinder edgeFinder;
    for (const PictureShape& shape : kShapes) {
        std::map<std::string_view, std::map<SheetFinder, Tally>> byDistortion;
        std::map<SheetFinder, Tally> overall;
        for (int index = 0; index < trialsPerShape; ++index) {
            const SheetTrial trial = MakeSheetTrial(index, shape.size);
            const cv::Mat working = FolderWorkingImage(trial.picture);
            for (const SheetFinder finder : kSheetFinders) {
                const cv::Mat sheet = FindSheetInFolderImage(finder, working, edgeFinder);
                byDistortion[trial.distortion->name][finder].add(sheet, trial);
                overall[finder].add(sheet, trial);
            }
        }
        for (const Distortion& d : Distortions())
            if (byDistortion.count(d.name))
                PrintRow(shape.name, std::string(d.name), byDistortion[d.name]);
        PrintRow(shape.name, "all", overall);
        std::printf("\n");
    }
    return 0;
}
