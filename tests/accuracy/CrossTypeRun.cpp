// A drawn picture read as every sheet type of the catalog, the way the grading windows read it.
#include "CrossTypeRun.h"

#include "CpuTime.h"
#include "FolderPicture.h"
#include "GridReaders.h"
#include "SheetTypeFit.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace {

// 考号定义 untouched: the exam number has four digits.
constexpr int kCodeDigits = 4;

// Finders that search the picture once: later calls hand back what the first call found. Nothing in
// what they find depends on the sheet type the windows check it against.
SheetFinders FindingOnce(const SheetFinders& finders)
{
    // Holds what the first call found: the sheet the finder returned and the corners it wrote, so
    // later calls can hand back both together.
    struct Found {
        cv::Mat sheet;
        CornerList corners{};
    };
    // Wraps one finder. The shared_ptr is captured by the returned lambda, so every copy of that
    // lambda shares one cache. Only the first call's working image, sensitivity and sink decide
    // the result; later calls' arguments are ignored.
    const auto once = [](const SheetFinders::Finder& finder) -> SheetFinders::Finder {
        auto found = std::make_shared<std::optional<Found>>();
        return [finder, found](const cv::Mat& working, int sensitivity, CornerList& corners, RecognitionSink& sink) {
            // The first call stores its result even when the returned sheet is empty. Every later
            // call then gives the same empty sheet without searching again.
            if (!*found) {
                Found first;
                first.sheet = finder(working, sensitivity, first.corners, sink);
                *found = first;
            }
            // Later calls only copy out the stored corners and return the stored cv::Mat. A
            // cv::Mat copy shares the pixel data; it does not copy it.
            corners = (*found)->corners;
            return (*found)->sheet;
        };
    };
    // The two finders are wrapped separately, so each searches the picture at most once for the
    // life of this SheetFinders.
    return {once(finders.edgeFitting), once(finders.closedRegion)};
}

// Thresholds the found sheet with the card's block size and sensitivity, builds the sheet grid,
// and reads kCodeDigits digits from that card's exam-number area.
std::string ExamNumber(const cv::Mat& sheet, const Card& card, const ReadingSettings& reading)
{
    const cv::Mat binary = ThresholdSheetForReading(sheet, card, reading.thresholdBlock, reading.sensitivity);
    return ReadExamNumber(MakeSheetGrid(binary, reading.sensitivity, card), ExamNumberAreaOf(card), kCodeDigits,
                          nullptr);
}

// An empty number is false. Casting to unsigned char keeps std::isdigit defined for bytes above
// 127. Example: "0123" gives true, "01?3" gives false.
bool AllDigits(const std::string& number)
{
    return !number.empty()
           && std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

// The folder finders are built once per runner. The camera finders are rebuilt on each run around
// m_cameraEdgeFinder, because they depend on the frame size.
CrossTypeRunner::CrossTypeRunner() : m_folderFinders(SheetFinders::Recognition())
{
}

// The folder path first prepares a working picture. If that fails, the reading stays default: not
// found as its own type, with no other types tried.
CrossReading CrossTypeRunner::run(const cv::Mat& picture, GradingPath path, const CardType& type)
{
    const bool camera = path == GradingPath::Camera;
    cv::Mat image = picture;
    if (!camera) {
        const std::optional<WorkingPicture> working = PrepareWorkingPicture(picture, "");
        if (!working)
            return {};
        image = working->working;
    }
    // FindingOnce is applied per run, so its cache covers only this picture. The own type and
    // every other type reuse the one search.
    const SheetFinders finders =
        FindingOnce(camera ? CameraFinders(m_cameraEdgeFinder, image.size()) : m_folderFinders);
    // Finds the sheet with the default finder order at window sensitivity, checked against this
    // card's layout. On the camera path, a found sheet that CameraTakes refuses for this frame
    // size counts as not found.
    const auto taken = [&](const Card& card) {
        std::optional<FoundSheet> found = FindSheet(FinderAlgorithm(FinderChoice::DefaultOrder), image,
                                                    kWindowSensitivity, finders, &card, NullRecognitionSink());
        if (found && camera && !CameraTakes(*found, image.size()))
            found.reset();
        return found;
    };

    CrossReading reading;
    const std::unique_ptr<Card> own = CreateCard(type.className);
    const std::optional<FoundSheet> ownSheet = taken(*own);
    // When the sheet isn't found as its own type, otherTypes stays empty.
    if (!ownSheet)
        return reading;
    reading.foundAsOwnType = true;
    // Thread CPU time is measured around the layout check alone. Its result is dropped; only the
    // duration is kept.
    const auto checkStart = ThreadCpuTime();
    qmk::SheetFitsLayout(ownSheet->sheet, *own);
    reading.typeCheckTime = ThreadCpuTime() - checkStart;

    // Each other catalog type is skipped when its className matches the own type. allDigitNumber
    // can be true only when the sheet was accepted. The number is read with the camera or folder
    // reading settings, chosen by the path.
    for (const CardType& other : CardTypeTable()) {
        if (other.className == type.className)
            continue;
        const std::unique_ptr<Card> card = CreateCard(other.className);
        const std::optional<FoundSheet> sheet = taken(*card);
        ClaimedReading claim;
        claim.type = &other;
        claim.accepted = sheet.has_value();
        claim.allDigitNumber =
            sheet && AllDigits(ExamNumber(sheet->sheet, *card, camera ? kCameraReading : kFolderReading));
        reading.otherTypes.push_back(claim);
    }
    return reading;
}
