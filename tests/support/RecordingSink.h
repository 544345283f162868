// A recognition sink that keeps every status code and picture it is given, for tests to inspect.
#pragma once

#include "RecognitionStatus.h"

#include <vector>

#include <opencv2/core/mat.hpp>

class RecordingSink : public RecognitionSink {
public:
    struct ShownImage {
        int controlId = 0;
        cv::Mat picture;  // a copy taken when it was shown
    };

    void status(int code) override;
    void showImage(int controlId, const cv::Mat& picture) override;

    std::vector<int> codes;
    std::vector<ShownImage> images;
};
