// Accuracy run: drawn sheets of every type in varied photographs, found by both finders and read back.
#include "EdgeFitSheetTrial.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int kTrials = 208; // two full cycles of distortions, turns and backgrounds

// A square picture becomes a 600 x 600 working image; qmk_accuracy measures the other shapes.
const cv::Size kPictureSize(800, 800);

TEST(EdgeFitAccuracy, BothFindersReadEveryMarkOfTheSheetsTheyAreMeantFor)
{
    EdgeFittingFinder edgeFinder;
    int mild = 0;
    for (int index = 0; index < kTrials; ++index) {
        const SheetTrial trial = MakeSheetTrial(index, kPictureSize);
        const cv::Mat working = FolderWorkingImage(trial.picture);
        for (const SheetFinder finder : kSheetFinders) {
            if (!trial.distortion->mildFor(finder))
                continue;
            ++mild;
            SCOPED_TRACE("trial " + std::to_string(index) + ", " + std::string(trial.type->className) + ", "
                         + std::string(trial.distortion->name) + ", " + std::string(SheetFinderName(finder)));
            const cv::Mat sheet = FindSheetInFolderImage(finder, working, edgeFinder);
            if (sheet.empty()) {
                ADD_FAILURE() << "no sheet found";
                continue;
            }
            const ReadBack read = ReadBackSheet(sheet, trial);
            EXPECT_EQ(read.digitsRight, read.digits);
            EXPECT_EQ(read.bubblesRight, read.bubbles);
        }
    }
    EXPECT_GE(mild, 150); // the mix still checks most sheets
}

} // namespace
