// A drawn picture read as every sheet type of the catalog, the way the grading windows read it.
#pragma once

#include "AccuracyRun.h"

#include <chrono>
#include <vector>

// What a grading window made of a picture read as one sheet type.
struct ClaimedReading {
    const CardType* type = nullptr;
    bool accepted = false;        // found, taken for grading: the number goes on to the roster check
    bool allDigitNumber = false;  // accepted, with an exam number of digits only
};

struct CrossReading {
    bool foundAsOwnType = false;
    std::chrono::nanoseconds typeCheckTime{};  // the sheet-type check on the sheet found as its own type
    std::vector<ClaimedReading> otherTypes;    // every other type of the catalog, when found as its own
};

// Reads with the default finder order and every setting untouched. The finders search a picture once
// for all the types it is read as. Keeps the finders' scratch images, so one runner serves one thread.
class CrossTypeRunner {
public:
    CrossTypeRunner();
    // `picture` (grey) through the window of `path`: the image folder's working image or the camera's frame.
    CrossReading run(const cv::Mat& picture, GradingPath path, const CardType& type);

private:
    SheetFinders m_folderFinders;
    EdgeFittingFinder m_cameraEdgeFinder;
};
