// A few pictures of every kind through the grading windows' paths: found by the default order, never misread.
#include "AccuracyRun.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// The full run, hundreds of pictures a kind, is the accuracy program in bench/.
constexpr int kPicturesPerClass = 3;

// Kinds where a sheet may be missed (the teacher rescans it); still none may be read wrong.
const std::set<std::string_view> kMayBeMissed = {"scan harsh", "frame harsh"};

TEST(Accuracy, EveryKindOfPictureIsFoundAndNoFoundSheetIsMisread)
{
    AccuracyRunner runner;
    for (const PictureClass& pictureClass : PictureClasses()) {
        for (int index = 0; index < kPicturesPerClass; ++index) {
            const PictureTrial trial = MakePictureTrial(pictureClass, index);
            SCOPED_TRACE(std::string(pictureClass.name) + " #" + std::to_string(index) + " "
                         + std::string(trial.type->className));
            const auto outcomes = runner.run(trial);
            for (std::size_t i = 0; i < kFinderChoices.size(); ++i) {
                const TrialOutcome& outcome = outcomes[i];
                EXPECT_FALSE(outcome.misread()) << FinderChoiceName(kFinderChoices[i]) << ": " << outcome.wrongMarks
                                                << " marks wrong";
                const bool mustRead = kFinderChoices[i] == FinderChoice::DefaultOrder
                                      || kFinderChoices[i] == FinderChoice::ExactCorners;
                if (mustRead && !kMayBeMissed.contains(pictureClass.name)) {
                    EXPECT_TRUE(outcome.perfect()) << FinderChoiceName(kFinderChoices[i]) << " did not find it";
                }
            }
        }
    }
}

} // namespace
