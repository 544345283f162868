// The settings of one edge-fitting search, taken as a value when a run starts.
#pragma once

#include <opencv2/core/types.hpp>

struct EdgeFitMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// One parameter set drives both the camera and the image-folder search; the two
// factories below give each window's fixed values. The defaults of the tunable
// line-search fields are those of a qmk.ini without the keys.
struct EdgeFitParams {
    int thresholdBlockSize = 31;
    int sensitivity = 50;           // adaptive-threshold offset; also the border cut's dark threshold
    int pixelPrecision = 1;         // Hough distance step in pixels
    int anglePrecision = 180;       // Hough angle step is pi / anglePrecision
    float edgeScale = 0.5f;         // share of the usable width (height) a side must vote for
    int lineGap = 10;
    cv::Size reference;             // frame size (camera) or working size (image folder)
    EdgeFitMargins margins;
    bool marginsShrinkCornerBounds = true;
    int topBottomTolerance = 5;     // degrees
    int leftRightTolerance = 5;     // degrees
    int perpendicularTolerance = 5; // degrees
    cv::Size referenceSheet;        // 0 x 0: no size check
    int scaleTolerance = 5;         // percent
    bool cleanCorners = false;      // corner flood fill and black-border cut on the sheet
    int cornerArea = 300;
    int blackBorderCutValue = 3;
    bool showSteps = false;         // push the six intermediate pictures to the sink
    bool reportSuccess = false;     // status 6 when a sheet is found

    // The usable part of the picture within which every corner must lie.
    cv::Size cornerBounds() const;
    // Copy with the line-search settings forced into the ranges the settings dialog offers,
    // so a hand-edited or unreadable qmk.ini value cannot stall or break the Hough search.
    EdgeFitParams clamped() const;
};

// Camera grading: block 31, perpendicularity 5 degrees, intermediate pictures and status 6.
// The window then copies its qmk.ini values over the tunable fields.
EdgeFitParams CameraEdgeFitParams(int sensitivity, cv::Size frameSize, EdgeFitMargins viewCuts);

// Image-folder grading: block 201 and the window's fixed line search, no size check, nothing shown.
EdgeFitParams FolderEdgeFitParams(int sensitivity, cv::Size workingSize, EdgeFitMargins margins);
