// The processing-region text of a listed picture and the area it gives in a picture of some size.
#include "FuzzInput.h"
#include "ProcessingRegion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first four bytes give the picture's size, the rest is the region text.
    const cv::Size picture(data[0] << 8 | data[1], data[2] << 8 | data[3]);
    const std::string_view text = fuzz::Text(data + 4, size - 4);
    ParseRegionText(text);
    if (const auto area = ProcessingArea(text, picture))
        WorkingHeight(area->width, area->height);
    return 0;
}
