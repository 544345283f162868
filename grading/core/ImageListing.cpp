// Which picture files of a folder the image-folder window lists, and in which order.
#include "ImageListing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Sizes are checked first, so ".JPG" matches ".jpg" but ".jpeg" does not. The unsigned char
    // parameters keep bytes above 127 valid for tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

std::vector<std::string> ImageFormatExtensions(std::string_view format)
{
    // This order sets the listing order when every format is chosen.
    static constexpr std::array<std::string_view, 4> kAllInListingOrder{".jpg", ".bmp", ".png", ".gif"};
    if (format == kAllImageFormats)
        return {kAllInListingOrder.begin(), kAllInListingOrder.end()};
    for (std::string_view extension : kAllInListingOrder) {
        // substr(1) drops the dot, so "png" matches ".png". The comparison keeps case, so "PNG"
        // gives no extension.
        if (extension.substr(1) == format)
            return {std::string(extension)};
    }
    return {};
}

std::vector<std::string> FindImagesByExtension(const std::filesystem::path& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing. The loop ends at
    // the first error and keeps the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Directories, other entries and entries whose status cannot be read are skipped.
        if (!it->is_regular_file(error))
            continue;
        const std::filesystem::path& path = it->path();
        // extension() takes only the last dot with the dot included, so "a.tar.jpg" gives ".jpg".
        if (EqualIgnoringAsciiCase(path.extension().string(), extension))
            names.push_back(path.filename().string());
    }
    // The strings are compared byte by byte, so "B.jpg" sorts before "a.jpg".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListFolderImages(const std::filesystem::path& folder, std::string_view format)
{
    std::vector<std::string> names;
    // Each extension scans the folder once more, four scans for every format. Names are grouped by
    // extension and sorted only within a group, so "z.jpg" comes before "a.bmp".
    for (const std::string& extension : ImageFormatExtensions(format)) {
        std::vector<std::string> found = FindImagesByExtension(folder, extension);
        names.insert(names.end(), found.begin(), found.end());
    }
    return names;
}
