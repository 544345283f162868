// One drawn picture through a grading window's path (find, rectify, read) and what came of it.
#pragma once

#include "EdgeFittingFinder.h"
#include "FindSheet.h"
#include "PictureClasses.h"

#include <array>
#include <string_view>
#include <vector>

// Both grading windows with their sliders and settings untouched.
inline constexpr int kWindowSensitivity = 50;
inline constexpr ReadingSettings kFolderReading{201, kWindowSensitivity, 0.2f};
inline constexpr ReadingSettings kCameraReading{31, kWindowSensitivity, 0.2f};

// The finder orders of the grading windows' list, and reading at the drawn corners with no finder.
enum class FinderChoice { ClosedRegion, EdgeFitting, DefaultOrder, ExactCorners };
inline constexpr std::array<FinderChoice, 4> kFinderChoices{FinderChoice::ClosedRegion, FinderChoice::EdgeFitting,
                                                            FinderChoice::DefaultOrder, FinderChoice::ExactCorners};
std::string_view FinderChoiceName(FinderChoice choice);
// The position of a finder order in the finder list of both windows.
int FinderAlgorithm(FinderChoice choice);

// The camera window's finders for a frame of `frame` size, its settings untouched.
SheetFinders CameraFinders(EdgeFittingFinder& edgeFinder, cv::Size frame);
// Whether the camera window, its settings untouched, goes on to grade a sheet its finders found.
bool CameraTakes(const FoundSheet& found, cv::Size frame);

struct TrialOutcome {
    bool found = false;
    int wrongMarks = 0;          // digits and bubbles read otherwise than drawn, on a found sheet
    std::vector<int> codes;      // the status codes the path reported, in order

    bool perfect() const { return found && wrongMarks == 0; }
    bool misread() const { return found && wrongMarks > 0; }
};

// Shares of a run's pictures: found, read without a single wrong mark, and found but misread.
struct Tally {
    int pictures = 0;
    int found = 0;
    int perfect = 0;
    int misread = 0;

    void add(const TrialOutcome& outcome);
};

// Runs pictures as the grading windows do with their settings untouched: a scan through the image
// folder's working image, a frame through the camera's finders and its acceptance of the sheet.
// Keeps the finders' scratch images, so one runner serves one thread.
class AccuracyRunner {
public:
    AccuracyRunner();
    // One outcome per entry of kFinderChoices.
    std::array<TrialOutcome, kFinderChoices.size()> run(const PictureTrial& trial);

private:
    TrialOutcome runFolder(const PictureTrial& trial, const cv::Mat& working, const cv::Rect& area,
                           FinderChoice choice);
    TrialOutcome runCamera(const PictureTrial& trial, FinderChoice choice);

    SheetFinders m_folderFinders;
    EdgeFittingFinder m_cameraEdgeFinder;
};
