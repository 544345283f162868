// Time per sheet of each finder plus reading: a camera frame, and a scanned page on the image-folder path.
#include "AccuracyRun.h"
#include "CameraSheetAcceptance.h"
#include "CameraSheetFinders.h"
#include "ClosedRegionFinder.h"
#include "EdgeFitSheetTrial.h"

#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>

namespace {

// The camera trial's size, 640 by 480; TrialIn hands back the camera trial only for exactly this
// size, and the scan trial for any other.
const cv::Size kCameraFrame(640, 480);
// A4 at 300 dpi in pixels (210 mm and 297 mm times 300 / 25.4), the size of the scan trial that
// ScannedPage decodes and finds in.
const cv::Size kA4At300Dpi(2480, 3508);
// Passed as the sensitivity to the edge-fitting parameters and to FindSheet; the same 50 that the
// camera path below uses.
constexpr int kCameraSensitivity = 50;
// Threshold block handed to ReadBackSheet on the camera paths; ScannedPage reads with
// ReadBackSheet's own default.
constexpr int kCameraThresholdBlock = 31;

// Trial 0: the first sheet type, undistorted, upright on a dark ground.
const SheetTrial& TrialIn(cv::Size pictureSize)
{
    // Function-local statics are built once, on the first call, and never again, so rendering the
    // trial falls outside every timed loop; each benchmark calls TrialIn before its loop.
    static const SheetTrial camera = MakeSheetTrial(0, kCameraFrame);
    static const SheetTrial scan = MakeSheetTrial(0, kA4At300Dpi);
    return pictureSize == kCameraFrame ? camera : scan;
}

// EdgeFitting goes to the edge finder; any other SheetFinder value goes to the closed-region
// finder.
cv::Mat FindInCameraFrame(SheetFinder finder, const cv::Mat& frame, EdgeFittingFinder& edgeFinder)
{
    if (finder == SheetFinder::EdgeFitting)
        return LocateCardEdgeFitting(edgeFinder, frame, CameraEdgeFitParams(kCameraSensitivity, kCameraFrame, {}),
                                     NullRecognitionSink());
    // The clone keeps the shared static trial picture unmasked for the next iteration, and its
    // copy is counted in the closed-region time.
    cv::Mat picture = frame.clone(); // the closed-region finder masks its picture
    return LocateCardClosedRegion(picture, NullRecognitionSink());
}

void CameraFrame(benchmark::State& state, SheetFinder finder)
{
    const SheetTrial& trial = TrialIn(kCameraFrame);
    // Made once outside the loop and passed by reference, so the finder's state carries from one
    // iteration to the next.
    EdgeFittingFinder edgeFinder;
    int found = 0;
    for (auto _ : state) {
        const cv::Mat sheet = FindInCameraFrame(finder, trial.picture, edgeFinder);
        // An empty result means no sheet was found; only found sheets are read, so an iteration
        // that misses times the finding alone.
        if (!sheet.empty()) {
            // DoNotOptimize keeps the compiler from dropping a reading whose result is never used.
            benchmark::DoNotOptimize(ReadBackSheet(sheet, trial, kCameraThresholdBlock));
            ++found;
        }
    }
    // kAvgIterations divides by the iteration count, so "found" reads 1 when every iteration found
    // the sheet.
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

// A camera window's work per frame with its settings untouched: the default finder order (closed region,
// then edge fitting), the acceptance of the sheet and its reading, over the first frames of a class.
void CameraPath(benchmark::State& state, const char* className)
{
    constexpr int kFrames = 16;
    std::vector<PictureTrial> trials;
    // All 16 trial frames of the class are built before timing starts.
    for (int index = 0; index < kFrames; ++index)
        trials.push_back(MakePictureTrial(*FindPictureClass(className), index));
    const CameraRecognitionSettings settings;
    const EdgeFitParams params = CameraEdgeFitSettings(settings, kCameraSensitivity, kCameraFrame, ViewCrop{});
    EdgeFittingFinder edgeFinder;
    const SheetFinders finders = CameraSheetFinders(edgeFinder, params);
    ReadingSettings reading;
    reading.thresholdBlock = kCameraThresholdBlock;
    // The first argument FindSheet takes, left at the value the comment above calls the default
    // order.
    constexpr int kDefaultOrder = 3;
    int frame = 0;
    int found = 0;
    for (auto _ : state) {
        // The post-increment modulo 16 cycles through frames 0..15 and then starts again at 0.
        const PictureTrial& trial = trials[frame++ % kFrames];
        const std::optional<FoundSheet> sheet =
            FindSheet(kDefaultOrder, trial.picture, kCameraSensitivity, finders, trial.card.get(), NullRecognitionSink());
        // A sheet counts only if JudgeCameraSheet accepts it, so a sheet that is found but
        // rejected is neither read nor counted.
        if (sheet && JudgeCameraSheet(sheet->sheet.size(), sheet->finder, {}, 5, kCameraFrame.width).accepted) {
            benchmark::DoNotOptimize(ReadBackSheet(sheet->sheet, *trial.card, trial.marks, reading));
            ++found;
        }
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

// The image-folder path from the file's bytes: decode, scale to the working image, find, read.
void ScannedPage(benchmark::State& state, SheetFinder finder, const char* extension)
{
    const SheetTrial& trial = TrialIn(kA4At300Dpi);
    std::vector<uchar> file;
    // Encoded once, before timing, so each iteration starts from the file's bytes the way the
    // folder path does.
    cv::imencode(extension, trial.picture, file);
    EdgeFittingFinder edgeFinder;
    int found = 0;
    for (auto _ : state) {
        // Decoding happens inside the timed loop, so a .bmp and a .jpg of the same page differ in
        // decode time.
        const cv::Mat picture = cv::imdecode(file, cv::IMREAD_GRAYSCALE);
        const cv::Mat sheet = FindSheetInFolderImage(finder, FolderWorkingImage(picture), edgeFinder);
        if (!sheet.empty()) {
            benchmark::DoNotOptimize(ReadBackSheet(sheet, trial));
            ++found;
        }
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    // A plain counter with no averaging: the encoded size in megabytes (10^6 bytes) of the chosen
    // format.
    state.counters["file MB"] = static_cast<double>(file.size()) / 1e6;
}

// BENCHMARK_CAPTURE registers the function under the name function/label and passes the trailing
// arguments after the state; each result is reported in milliseconds.
BENCHMARK_CAPTURE(CameraFrame, edge_fitting, SheetFinder::EdgeFitting)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CameraFrame, closed_region, SheetFinder::ClosedRegion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CameraPath, clean, "frame clean")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CameraPath, dark_desk, "frame dark desk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CameraPath, textured_desk, "frame textured desk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScannedPage, edge_fitting_bmp, SheetFinder::EdgeFitting, ".bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScannedPage, closed_region_bmp, SheetFinder::ClosedRegion, ".bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScannedPage, edge_fitting_jpg, SheetFinder::EdgeFitting, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScannedPage, closed_region_jpg, SheetFinder::ClosedRegion, ".jpg")->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
