// The sheet finders of camera grading and the edge-fitting settings one recognition run uses.
#pragma once

#include "CameraGradingHost.h"
#include "CameraViewCrop.h"
#include "EdgeFitParams.h"
#include "EdgeFittingFinder.h"
#include "FindSheet.h"

// The camera's fixed edge-fitting values with the window's qmk.ini values over them, the sensitivity
// in force and the view cuts of the crop as margins; clamped to the ranges the settings offer.
EdgeFitParams CameraEdgeFitSettings(const CameraRecognitionSettings& settings, int sensitivity, cv::Size frame,
                                    const ViewCrop& crop);

// Edge fitting with `params` on `edgeFinder`'s scratch images, and the closed-region finder on a copy
// of the frame; both report to the camera window through the sink they are given and hand back the
// corners they found.
SheetFinders CameraSheetFinders(EdgeFittingFinder& edgeFinder, const EdgeFitParams& params);
