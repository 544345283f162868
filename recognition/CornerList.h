// The four corners of a found sheet in picture coordinates, in cyclic order around the sheet.
#pragma once

#include <array>

#include <opencv2/core/types.hpp>

// Each corner is adjacent to the next one and to the previous one (the last to the first); the list
// may start at any corner and run either way round.
using CornerList = std::array<cv::Point, 4>;
