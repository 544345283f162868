// One drawn picture through a grading window's path (find, rectify, read) and what came of it.
#include "AccuracyRun.h"

#include "CameraSheetAcceptance.h"
#include "CameraSheetFinders.h"
#include "FolderPicture.h"
#include "RecordingSink.h"
#include "SheetPlausibility.h"
#include "SheetWarp.h"

#include <cmath>

namespace {

// Mistakes are the totals minus the correct reads. For example, 40 bubbles with 38 right and 8
// digits all right gives 2.
int WrongMarks(const cv::Mat& sheet, const PictureTrial& trial, const ReadingSettings& reading)
{
    const ReadBack read = ReadBackSheet(sheet, *trial.card, trial.marks, reading);
    return read.bubbles - read.bubblesRight + read.digits - read.digitsRight;
}

// An empty sheet means not found. wrongMarks then stays 0, so perfect() and misread() are both
// false and only the codes remain.
TrialOutcome Outcome(const cv::Mat& sheet, const PictureTrial& trial, const ReadingSettings& reading,
                     std::vector<int> codes)
{
    TrialOutcome outcome;
    outcome.codes = std::move(codes);
    outcome.found = !sheet.empty();
    if (outcome.found)
        outcome.wrongMarks = WrongMarks(sheet, trial, reading);
    return outcome;
}

// The drawn corners carried into an image made from `area` of the picture scaled to `size`.
CornerList ScaledCorners(const std::array<cv::Point2f, 4>& corners, const cv::Rect& area, cv::Size size)
{
    // Adding 0.5 before scaling and subtracting it after maps pixel centres rather than pixel
    // edges. For example, an area starting at x 100 with width 200, scaled to width 100, takes
    // corner x 150 to 24.75, which rounds to 25.
    const double sx = static_cast<double>(size.width) / area.width;
    const double sy = static_cast<double>(size.height) / area.height;
    CornerList scaled;
    for (int i = 0; i < 4; ++i) {
        scaled[i] = cv::Point(static_cast<int>(std::lround((corners[i].x - area.x + 0.5) * sx - 0.5)),
                              static_cast<int>(std::lround((corners[i].y - area.y + 0.5) * sy - 0.5)));
    }
    return scaled;
}

// The sheet rectified at given corners, as a finder would hand it on, and checked as the grading
// windows check every found sheet.
TrialOutcome AtCorners(const cv::Mat& picture, const CornerList& corners, const PictureTrial& trial,
                       const ReadingSettings& reading)
{
    // If warping yields an empty sheet, the refusal check is skipped and the outcome is not found.
    cv::Mat sheet = NormalizeOrientation(WarpSheet(picture, corners));
    std::vector<int> codes;
    // When SheetRefusal returns a code, the sheet is released. The trial then counts as not found,
    // while the code is still recorded.
    if (const std::optional<int> refusal = sheet.empty() ? std::nullopt
                                                         : qmk::SheetRefusal(picture, corners, sheet, *trial.card,
                                                                             kWindowSensitivity)) {
        sheet.release();
        codes.push_back(*refusal);
    }
    return Outcome(sheet, trial, reading, std::move(codes));
}

} // namespace

// ExactCorners leaves the switch so that every path returns a name. The return after the switch
// also covers any value outside the enum.
std::string_view FinderChoiceName(FinderChoice choice)
{
    switch (choice) {
    case FinderChoice::ClosedRegion: return "closed region";
    case FinderChoice::EdgeFitting: return "edge fitting";
    case FinderChoice::DefaultOrder: return "default order";
    case FinderChoice::ExactCorners: break;
    }
    return "exact corners";
}

// EdgeFitting maps to 0, ClosedRegion to 2, and DefaultOrder and ExactCorners to 3. runFolder and
// runCamera handle ExactCorners before FindSheet is ever called.
int FinderAlgorithm(FinderChoice choice)
{
    switch (choice) {
    case FinderChoice::EdgeFitting: return 0;
    case FinderChoice::ClosedRegion: return 2;
    case FinderChoice::DefaultOrder:
    case FinderChoice::ExactCorners: break;
    }
    return 3;
}

SheetFinders CameraFinders(EdgeFittingFinder& edgeFinder, cv::Size frame)
{
    // Default-constructed settings represent the window's untouched settings, with an empty
    // ViewCrop.
    const CameraRecognitionSettings untouched;
    return CameraSheetFinders(edgeFinder, CameraEdgeFitSettings(untouched, kWindowSensitivity, frame, ViewCrop{}));
}

bool CameraTakes(const FoundSheet& found, cv::Size frame)
{
    // Acceptance depends on the found sheet's size and finder, compared with the default reference
    // sheet and scale tolerance at the frame's width.
    const CameraRecognitionSettings settings;
    return JudgeCameraSheet(found.sheet.size(), found.finder, settings.referenceSheet, settings.scaleTolerance,
                            frame.width)
        .accepted;
}

void Tally::add(const TrialOutcome& outcome)
{
    // Each bool adds 0 or 1, so an outcome that found nothing raises only pictures.
    ++pictures;
    found += outcome.found;
    perfect += outcome.perfect();
    misread += outcome.misread();
}

// The folder finders are built once per runner. The camera finders are rebuilt for every frame in
// runCamera because they depend on the frame's size.
AccuracyRunner::AccuracyRunner() : m_folderFinders(SheetFinders::Recognition())
{
}

std::array<TrialOutcome, kFinderChoices.size()> AccuracyRunner::run(const PictureTrial& trial)
{
    std::array<TrialOutcome, kFinderChoices.size()> outcomes;
    // A folder picture is prepared once and the working image is shared by all four choices. If
    // preparation fails, all four outcomes stay default: not found and with no codes.
    if (trial.pictureClass->path == GradingPath::Folder) {
        const std::optional<WorkingPicture> working = PrepareWorkingPicture(trial.picture, "");
        if (!working)
            return outcomes;
        for (std::size_t i = 0; i < kFinderChoices.size(); ++i)
            outcomes[i] = runFolder(trial, working->working, working->area, kFinderChoices[i]);
    } else {
        // A camera picture goes to every choice whole, as a frame.
        for (std::size_t i = 0; i < kFinderChoices.size(); ++i)
            outcomes[i] = runCamera(trial, kFinderChoices[i]);
    }
    return outcomes;
}

TrialOutcome AccuracyRunner::runFolder(const PictureTrial& trial, const cv::Mat& working, const cv::Rect& area,
                                       FinderChoice choice)
{
    // Exact corners bypass the finders: the drawn corners are mapped into the working image, then
    // rectified and checked.
    if (choice == FinderChoice::ExactCorners)
        return AtCorners(working, ScaledCorners(trial.corners, area, working.size()), trial, kFolderReading);
    RecordingSink sink;
    // The sink collects the status codes that the finding path reports, in order.
    const std::optional<FoundSheet> found =
        FindSheet(FinderAlgorithm(choice), working, kWindowSensitivity, m_folderFinders, trial.card.get(), sink);
    return Outcome(found ? found->sheet : cv::Mat(), trial, kFolderReading, std::move(sink.codes));
}

TrialOutcome AccuracyRunner::runCamera(const PictureTrial& trial, FinderChoice choice)
{
    const cv::Mat& frame = trial.picture;
    if (choice == FinderChoice::ExactCorners)
        return AtCorners(frame, ScaledCorners(trial.corners, cv::Rect(cv::Point(), frame.size()), frame.size()), trial,
                         kCameraReading);
    RecordingSink sink;
    const SheetFinders finders = CameraFinders(m_cameraEdgeFinder, frame.size());
    std::optional<FoundSheet> found =
        FindSheet(FinderAlgorithm(choice), frame, kWindowSensitivity, finders, trial.card.get(), sink);
    // A sheet the camera window would not take counts as not found, but the codes already reported
    // are kept.
    if (found && !CameraTakes(*found, frame.size()))
        found.reset();
    return Outcome(found ? found->sheet : cv::Mat(), trial, kCameraReading, std::move(sink.codes));
}
