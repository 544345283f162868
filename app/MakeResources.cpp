// Draws and synthesises the program's own pictures and sounds (res/) below a given folder.
#include "CameraWindowSettings.h"
#include "DeliveredFiles.h"
#include "TextFile.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// OpenCV colours are in blue, green, red order, so kBlue has its largest value in the first
// channel.
const cv::Scalar kInk(40, 40, 40);
const cv::Scalar kPaper(250, 250, 250);
const cv::Scalar kBlue(170, 90, 30);
const cv::Scalar kFaint(200, 200, 200);

// Makes every missing folder above `file` and reports failure through the error code instead of an
// exception. A folder that already exists is not an error.
bool CreateParent(const fs::path& file)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return !error;
}

bool WritePicture(const fs::path& file, const cv::Mat& picture)
{
    // Because of the short-circuit, imwrite is not tried when the folder could not be made.
    // imwrite picks the image format from the file's extension.
    if (CreateParent(file) && cv::imwrite(file.string(), picture))
        return true;
    std::cerr << "cannot write " << file.string() << '\n';
    return false;
}

// A sheet as the program's pictures show it: frame, orientation mark and rows of bubbles, some filled.
void DrawSheet(cv::Mat& picture, const cv::Rect& sheet, const cv::Scalar& ink, bool withFilledBubbles)
{
    // The frame is a thirtieth of the sheet width but at least 2 pixels: a 180-wide sheet gets 6,
    // and an 80-wide sheet gets 80/30 = 2.
    const int frame = std::max(2, sheet.width / 30);
    cv::rectangle(picture, sheet, kPaper, cv::FILLED);
    cv::rectangle(picture, sheet, ink, frame);
    // The orientation mark is a filled square in the top-left corner, a seventh of the width on
    // each side: 25 pixels for a 180-wide sheet.
    const int mark = sheet.width / 7;
    cv::rectangle(picture, cv::Rect(sheet.x, sheet.y, mark, mark), ink, cv::FILLED);
    const int columns = 4, rows = 5;
    // The bubble grid covers 70% of each side, starting 25% in from the left and 20% down from the
    // top. That leaves 5% free on the right and 10% at the bottom.
    const double cellWidth = sheet.width * 0.7 / columns, cellHeight = sheet.height * 0.7 / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const cv::Point centre(static_cast<int>(sheet.x + sheet.width * 0.25 + (column + 0.5) * cellWidth),
                                   static_cast<int>(sheet.y + sheet.height * 0.2 + (row + 0.5) * cellHeight));
            const cv::Size axes(static_cast<int>(cellWidth * 0.35), static_cast<int>(cellHeight * 0.25));
            // Exactly one bubble per row is filled, in column (row*3+1)%4, so rows 0 to 4 fill
            // columns 1, 0, 3, 2 and 1.
            const bool filled = withFilledBubbles && column == (row * 3 + 1) % columns;
            // Empty bubbles are outlined at half the frame thickness, but never thinner than 1
            // pixel.
            cv::ellipse(picture, centre, axes, 0, 0, 360, ink, filled ? cv::FILLED : std::max(1, frame / 2),
                        cv::LINE_AA);
        }
    }
}

// The preview while no camera is open: a camera drawn on a dark screen.
cv::Mat EmptyPreview()
{
    // The picture is 320 wide and 240 high with a grey background; the camera body, lens and
    // button are centred on x = 160.
    cv::Mat picture(240, 320, CV_8UC3, cv::Scalar(70, 70, 70));
    const cv::Scalar outline(150, 150, 150);
    cv::rectangle(picture, cv::Rect(110, 95, 100, 64), outline, 3, cv::LINE_AA);
    cv::rectangle(picture, cv::Rect(135, 83, 30, 12), outline, cv::FILLED, cv::LINE_AA);
    cv::circle(picture, {160, 127}, 22, outline, 3, cv::LINE_AA);
    cv::circle(picture, {160, 127}, 9, outline, cv::FILLED, cv::LINE_AA);
    return picture;
}

// Step 1 of the answer-key entry before a sheet type is chosen: a faint sheet without marks.
cv::Mat NoSheetType()
{
    // The picture is portrait, 240 wide and 320 high, and the sheet is drawn in kFaint with no
    // bubble filled.
    cv::Mat picture(320, 240, CV_8UC3, cv::Scalar(235, 235, 235));
    DrawSheet(picture, cv::Rect(30, 40, 180, 240), kFaint, false);
    return picture;
}

// A bubble pencilled in from the left until `share` of its inside is dark.
cv::Mat FillRatio(double share)
{
    // The ellipse centred at (40,16) with half-axes 32 and 11 spans x 8 to 72 and y 5 to 27, so it
    // fits inside the 80 by 32 picture.
    cv::Mat picture(32, 80, CV_8UC3, kPaper);
    const cv::Point centre(40, 16);
    const cv::Size axes(32, 11);
    // A mask of the ellipse's inside, used to measure its area and to decide which pixels may be
    // darkened.
    cv::Mat inside = cv::Mat::zeros(picture.size(), CV_8UC1);
    cv::ellipse(inside, centre, axes, 0, 0, 360, cv::Scalar(255), cv::FILLED);
    const int insideArea = cv::countNonZero(inside);
    int pencilled = 0;
    // Whole columns are pencilled from the left, and the loop checks the count only between
    // columns. The dark area can therefore overshoot `share` by up to one column (at most 23
    // pixels here). A share of 0 darkens nothing, and any share of 1 or more darkens the whole
    // inside.
    for (int x = 0; x < picture.cols && pencilled < share * insideArea; ++x) {
        for (int y = 0; y < picture.rows; ++y) {
            if (inside.at<std::uint8_t>(y, x)) {
                picture.at<cv::Vec3b>(y, x) = cv::Vec3b(40, 40, 40);
                ++pencilled;
            }
        }
    }
    // The outline is drawn after the fill, so the pencilled pixels never cover the bubble's edge.
    cv::ellipse(picture, centre, axes, 0, 0, 360, kInk, 2, cv::LINE_AA);
    return picture;
}

// The program's icon: a marked answer sheet on a blue tile with round corners, transparent around it.
cv::Mat ProgramIcon()
{
    constexpr int size = 128, corner = 24;
    // The tile starts black. Only the sheet rectangle is later copied onto the blue background, so
    // this black never shows.
    cv::Mat tile(size, size, CV_8UC3, cv::Scalar(0, 0, 0));
    // At 80 pixels wide the sheet gets a frame of 2 and an 11-pixel orientation mark.
    DrawSheet(tile, cv::Rect(24, 16, 80, 96), kInk, true);
    cv::Mat shape = cv::Mat::zeros(tile.size(), CV_8UC1);
    // These two overlapping rectangles plus the four corner circles below build a
    // rounded-rectangle mask with radius `corner`.
    cv::rectangle(shape, cv::Rect(corner, 0, size - 2 * corner, size), cv::Scalar(255), cv::FILLED);
    cv::rectangle(shape, cv::Rect(0, corner, size, size - 2 * corner), cv::Scalar(255), cv::FILLED);
    for (const cv::Point c : {cv::Point(corner, corner), cv::Point(size - 1 - corner, corner),
                              cv::Point(corner, size - 1 - corner), cv::Point(size - 1 - corner, size - 1 - corner)})
        cv::circle(shape, c, corner, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    cv::Mat background(tile.size(), CV_8UC3, kBlue);
    cv::Mat sheetArea = cv::Mat::zeros(tile.size(), CV_8UC1);
    cv::rectangle(sheetArea, cv::Rect(24, 16, 80, 96), cv::Scalar(255), cv::FILLED);
    // Only the sheet's own rectangle is copied from the tile; everywhere else stays kBlue.
    tile.copyTo(background, sheetArea);
    cv::Mat icon;
    cv::cvtColor(background, icon, cv::COLOR_BGR2BGRA);
    cv::Mat channels[4];
    cv::split(icon, channels);
    // The alpha channel is taken from the rounded mask: pixels outside the round corners get 0 and
    // are fully transparent, and all others get 255.
    channels[3] = shape;
    cv::merge(channels, 4, icon);
    return icon;
}

// Appends the lowest `width` bytes of `value`, least significant first; any higher bytes are
// dropped.
void PutLittleEndian(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The success sound: two rising notes, 16-bit mono PCM.
bool WriteSuccessSound(const fs::path& file)
{
    constexpr int rate = 22050;
    struct Note {
        double frequency;
        double seconds;
    };
    // At 22050 Hz the notes take 0.12*22050 = 2646 and 0.24*22050 = 5292 samples. Each note's time
    // `t` restarts at 0.
    constexpr Note notes[] = {{880.0, 0.12}, {1318.5, 0.24}};
    std::vector<std::int16_t> samples;
    for (const Note& note : notes) {
        const int count = static_cast<int>(note.seconds * rate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The attack rises linearly from 0 to full over the first 5 ms, about 110 samples.
            const double attack = std::min(1.0, t / 0.005);
            // The decay falls by a factor of e every third of the note's length, so the note ends
            // near e^-3, about 5% of full level.
            const double envelope = attack * std::exp(-t / (note.seconds / 3));
            const double wave = std::sin(2 * std::numbers::pi * note.frequency * t);
            // With 0.5 scaling, peaks stay within about half of the int16 range, so the cast
            // cannot overflow.
            samples.push_back(static_cast<std::int16_t>(std::lround(0.5 * 32767 * envelope * wave)));
        }
    }
    // For the two notes this is (2646 + 5292) * 2 = 15876 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::string bytes = "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", a 24-byte format chunk,
    // an 8-byte data header and the samples.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);        // size of the format block
    PutLittleEndian(bytes, 1, 2);         // PCM
    PutLittleEndian(bytes, 1, 2);         // mono
    PutLittleEndian(bytes, rate, 4);
    PutLittleEndian(bytes, rate * 2, 4);  // bytes per second
    PutLittleEndian(bytes, 2, 2);         // bytes per sample
    PutLittleEndian(bytes, 16, 2);        // bits per sample
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    for (const std::int16_t sample : samples)
        PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    // The file is written only if its folder could be made.
    if (CreateParent(file) && qmk::WriteFileAtomically(file, bytes))
        return true;
    std::cerr << "cannot write " << file.string() << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    namespace delivered = qmk::delivered;
    const fs::path folder = argv[1];
    // The && chain stops at the first failed write, so the files after a failure are not
    // attempted.
    bool written = WritePicture(folder / delivered::kEmptyPreviewPicture, EmptyPreview())
                   && WritePicture(folder / delivered::kNoSheetTypePicture, NoSheetType())
                   && WritePicture(folder / delivered::kProgramIcon, ProgramIcon())
                   && WriteSuccessSound(folder / delivered::kSuccessSound);
    for (const FillRatioBand& band : FillRatioPictures())
        written = written && WritePicture(folder / band.picture, FillRatio(band.filledShare));
    // The exit status is 0 when every file was written, 1 when a write failed, and 2 (above) for
    // wrong usage.
    return written ? 0 : 1;
}
