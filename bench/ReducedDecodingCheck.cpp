// Whether JPEG scans decoded reduced (the decoder scaling by 1/2, 1/4 or 1/8) would give the same sheets as
// the whole decoding the worker does: the same corners, exam number, answers and mark table, picture by
// picture. Worth running again whenever the finders change.
#include "CardCatalog.h"
#include "FindSheet.h"
#include "FolderPicture.h"
#include "GradingVariant.h"
#include "ListedPicture.h"
#include "SheetReading.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pairs the corners FindSheet reports with the reading of the warped sheet, so main can compare
// both decodings.
struct Sheet {
    CornerList corners;
    SheetReading reading;
};

// The grey picture as the worker decodes it (reduction 1), or decoded reduced.
cv::Mat Decode(const std::string& path, int reduction)
{
    // Factors 2, 4 and 8 use OpenCV's reduced greyscale JPEG decoding; any other value, such as
    // the 1 that main passes, uses the worker's own loader.
    switch (reduction) {
    case 2: return cv::imread(path, cv::IMREAD_REDUCED_GRAYSCALE_2);
    case 4: return cv::imread(path, cv::IMREAD_REDUCED_GRAYSCALE_4);
    case 8: return cv::imread(path, cv::IMREAD_REDUCED_GRAYSCALE_8);
    default: return LoadListedPicture(path, "").grey;
    }
}

// Both decodings go through the same working picture, finders, card and setup, so any difference
// comes from decoding. Returns nullopt when there is no working picture or no sheet.
std::optional<Sheet> FindAndRead(const std::string& path, int reduction, const Card& card,
                                 const SheetReadingSetup& setup, const SheetFinders& finders)
{
    const cv::Mat grey = Decode(path, reduction);
    const std::optional<WorkingPicture> picture = PrepareWorkingPicture(grey, "");
    if (!picture)
        return std::nullopt;
    // The same 3 and 50 that the folder bench's stage timing passes to FindSheet.
    const std::optional<FoundSheet> found = FindSheet(3, picture->working, 50, finders, &card, NullRecognitionSink());
    if (!found)
        return std::nullopt;
    return Sheet{found->corners, ReadSheet(found->sheet, card, setup)};
}

bool SameAnswers(const SheetReading& a, const SheetReading& b)
{
    // Compares the exam number and the answers; the mark table is compared on its own.
    return a.code == b.code && a.answers == b.answers;
}

// The same cells, at the same places, filled alike: what the mark file records.
bool SameMarkTable(const SheetReading& a, const SheetReading& b)
{
    // Walks a's marks and indexes b's at the same positions, so b must hold at least as many marks
    // as a.
    for (std::size_t i = 0; i < a.marks.size(); ++i) {
        const MarkPoint& p = a.marks[i];
        const MarkPoint& q = b.marks[i];
        if (p.nCode != q.nCode || p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2 || p.bFilled != q.bFilled)
            return false;
    }
    return true;
}

// How far a corner of one sheet lies from the nearest corner of the other (the finders may list them
// in another order), the largest over the corners, in working-image pixels.
int CornerShift(const CornerList& a, const CornerList& b)
{
    // Uses the larger of the x and y distances. A corner at (10,20) whose nearest match is (12,19)
    // gives 2, and the function returns the largest such nearest distance over a's corners.
    int shift = 0;
    for (const cv::Point& p : a) {
        int nearest = INT_MAX;
        for (const cv::Point& q : b)
            nearest = std::min(nearest, std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)));
        shift = std::max(shift, nearest);
    }
    return shift;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi yields 0 for text that is not a number, which fails the check below and prints usage.
    const int reduction = argc == 4 ? std::atoi(argv[3]) : 0;
    if (argc != 4 || (reduction != 2 && reduction != 4 && reduction != 8)) {
        std::fprintf(stderr, "usage: qmk_reduced_decoding_check FOLDER LAYOUT REDUCTION\n"
                             "  compares every .jpg of FOLDER decoded whole and decoded at 1/REDUCTION (2, 4 or 8)\n"
                             "  of its size, each found and read on the sheet layout LAYOUT (e.g. card40v)\n");
        return 2;
    }
    const std::unique_ptr<Card> card = CreateCard(argv[2]);
    // An unknown layout name gives a null card and exit status 2.
    if (!card) {
        std::fprintf(stderr, "no sheet layout %s\n", argv[2]);
        return 2;
    }
    SheetReadingSetup setup;
    // The threshold block comes from the ImageFolder variant's traits and matches the worker; the
    // other fields are fixed for both decodings.
    setup.thresholdBlock = TraitsOf(GradingVariant::ImageFolder).thresholdBlock;
    setup.thresholdOffset = 50;
    setup.darkThreshold = 50;
    setup.codeDigits = card->getcodenum();
    setup.outlineBlanks = true;
    for (int q = 1; q <= card->getmaxanswernum(); ++q)
        setup.questions.push_back(q);
    const SheetFinders finders = SheetFinders::Recognition();
    int pictures = 0, foundBoth = 0, foundOne = 0, sameCorners = 0, sameAnswers = 0, sameTable = 0, maxShift = 0;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".jpg")
            paths.push_back(entry.path());
    }
    // Sorted so the report lists pictures in name order, since the directory listing order is not
    // specified.
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        ++pictures;
        const std::optional<Sheet> whole = FindAndRead(path.string(), 1, *card, setup, finders);
        const std::optional<Sheet> reduced = FindAndRead(path.string(), reduction, *card, setup, finders);
        // foundOne counts pictures found by exactly one decoding; a picture found by neither is
        // counted only in pictures.
        if (!whole || !reduced) {
            foundOne += whole.has_value() != reduced.has_value();
            if (whole.has_value() != reduced.has_value())
                std::printf("  %s: found only %s\n", path.filename().c_str(), whole ? "whole" : "reduced");
            continue;
        }
        ++foundBoth;
        const int shift = CornerShift(whole->corners, reduced->corners);
        maxShift = std::max(maxShift, shift);
        // Only an exact match counts as the same corners; maxShift keeps the worst case seen.
        sameCorners += shift == 0;
        const bool answers = SameAnswers(whole->reading, reduced->reading);
        const bool table = SameMarkTable(whole->reading, reduced->reading);
        sameAnswers += answers;
        sameTable += table;
        if (shift != 0 || !answers || !table) {
            std::printf("  %s: corners moved by up to %d px, number and answers %s, mark table %s\n",
                        path.filename().c_str(), shift, answers ? "the same" : "DIFFERENT",
                        table ? "the same" : "different");
            std::printf("    exam number %s whole, %s reduced\n", whole->reading.code.c_str(), reduced->reading.code.c_str());
        }
    }
    std::printf("%d pictures decoded whole and at 1/%d; sheet found in both %d, in one only %d\n", pictures,
                reduction, foundBoth, foundOne);
    std::printf("same corners %d of %d (largest shift %d working px); same number and answers %d; same mark table %d\n",
                sameCorners, foundBoth, maxShift, sameAnswers, sameTable);
    // Returns 0 only when every picture found both ways agrees in corners, answers and mark table,
    // and no picture was found only one way.
    return sameCorners == foundBoth && sameAnswers == foundBoth && sameTable == foundBoth && foundOne == 0 ? 0 : 1;
}
