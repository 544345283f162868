// The camera grading window's settings from qmk.ini and the tables its controls show.
#include "CameraWindowSettings.h"

#include "CNumbers.h"
#include "Settings.h"

#include <algorithm>

namespace {

namespace keys = qmk::settings;

// Every value is read from qmk.ini as text, with `defaultValue` handed to the ini read; the typed
// readers below parse that text.
std::string Read(const keys::Key& key, std::string_view defaultValue = {})
{
    return qmk::ReadIniString(keys::kFile, key.section, key.key, defaultValue, 0);
}

// A flag is on only when its text equals the settings' true value exactly; any other text leaves
// it off.
bool ReadFlag(const keys::Key& key)
{
    return Read(key) == keys::kTrue;
}

int ReadInt(const keys::Key& key, std::string_view defaultValue = {})
{
    return qmk::LeadingInteger(Read(key, defaultValue));
}

float ReadFloat(const keys::Key& key, std::string_view defaultValue = {})
{
    return static_cast<float>(qmk::LeadingReal(Read(key, defaultValue)));
}

// Bands run in ascending `upTo`, which FillRatioPicture relies on: it takes the first band a
// percentage does not exceed, so 12 maps to the 0.15 picture and 30 to the 0.4 one.
constexpr std::array<FillRatioBand, 9> kFillRatioPictures{{
    {2, 0.0, "res/blackrate.bmp"},
    {6, 0.05, "res/blackrate_0.05.bmp"},
    {11, 0.1, "res/blackrate_0.1.bmp"},
    {16, 0.15, "res/blackrate_0.15.bmp"},
    {29, 0.2, "res/blackrate_0.2.bmp"},
    {44, 0.4, "res/blackrate_0.4.bmp"},
    {54, 0.5, "res/blackrate_0.5.bmp"},
    {69, 0.6, "res/blackrate_0.6.bmp"},
    {100, 0.8, "res/blackrate_0.8.bmp"},
}};

} // namespace

CameraWindowSettings LoadCameraWindowSettings()
{
    CameraWindowSettings settings;
    ViewCrop& crop = settings.crop;
    // The four margins are read only while the crop is on, so a switched-off crop keeps them at 0.
    // The fill colour is read either way, and anything but "white" gives black.
    crop.enabled = ReadFlag(keys::PicCut);
    if (crop.enabled) {
        crop.up = ReadInt(keys::UpCutValue);
        crop.down = ReadInt(keys::DownCutValue);
        crop.left = ReadInt(keys::LeftCutValue);
        crop.right = ReadInt(keys::RightCutValue);
    }
    crop.whiteFill = Read(keys::PicCutColor) == "white";

    CameraRecognitionSettings& r = settings.recognition;
    r.cornerArea = ReadInt(keys::CornerArea, keys::kDefaultCornerArea);
    r.blackBorderCut = ReadFlag(keys::BlackBorderCut);
    r.blackBorderCutValue = ReadInt(keys::BlackBorderCutValue);
    r.cornerOnly = ReadFlag(keys::BlackBorderCutCorner);
    r.cornerScale = ReadFloat(keys::BlackBorderCutCornerScale);
    // The line-search values are forced into their ranges where the finder takes them.
    r.edgeScale = ReadFloat(keys::EdgeScale, keys::kDefaultEdgeScale);
    r.lineGap = ReadInt(keys::LineGap, keys::kDefaultLineGap);
    r.pixelPrecision = ReadInt(keys::PixelPrecision, keys::kDefaultPixelPrecision);
    r.anglePrecision = ReadInt(keys::AnglePrecision, keys::kDefaultAnglePrecision);
    r.udAngleTolerance = ReadInt(keys::UDAngleTolerance, keys::kDefaultAngleTolerance);
    r.lrAngleTolerance = ReadInt(keys::LRAngleTolerance, keys::kDefaultAngleTolerance);
    r.scaleTolerance = ReadInt(keys::ScaleTolerance, keys::kDefaultScaleTolerance);

    // The finder choice stays text here; CameraFinderIndex turns it into the position the worker
    // is given.
    settings.algorithm = Read(keys::Algo, "1");
    return settings;
}

int CameraFinderIndex(std::string_view text)
{
    const auto found = std::find(kCameraFinderItems.begin(), kCameraFinderItems.end(), text);
    // The first matching item wins, and the result is its display position, 0 to 3.
    return found == kCameraFinderItems.end() ? -1 : static_cast<int>(found - kCameraFinderItems.begin());
}

std::span<const FillRatioBand> FillRatioPictures()
{
    // The span views the static table, so it stays valid for the program's life.
    return kFillRatioPictures;
}

std::string_view FillRatioPicture(int percent)
{
    for (const FillRatioBand& band : kFillRatioPictures) {
        if (percent <= band.upTo)
            return band.picture;
    }
    // Percentages above the last band's 100 fall back to its picture; anything at or below 2,
    // negatives included, gets the first.
    return kFillRatioPictures.back().picture;
}
