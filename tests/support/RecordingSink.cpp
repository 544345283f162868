// Keeps the recognition reports in order of arrival.
#include "RecordingSink.h"

void RecordingSink::status(int code)
{
    codes.push_back(code);
}

void RecordingSink::showImage(int controlId, const cv::Mat& picture)
{
    images.push_back({controlId, picture.clone()});
}
