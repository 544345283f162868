// Status texts of the recognition codes and the sink that ignores them.
#include "RecognitionStatus.h"

#include <algorithm>
#include <iterator>

namespace {

struct StatusText {
    int code;
    std::string_view text;
};

// Used both as kSheetFound's text and as CameraStatusText's fallback, so the camera window shows
// it for any code without an entry.
constexpr std::string_view kWelcomeText = "欢迎使用Tavrin";

// Codes missing here (0, 7 to 10, 19 or any unknown value) have no text; the search is linear, so
// a duplicated code would take its first entry.
constexpr StatusText kStatusTexts[] = {
    {RecognitionStatus::kTopDisturbed, "上方可能有干扰"},
    {RecognitionStatus::kLeftDisturbed, "左方可能有干扰"},
    {RecognitionStatus::kRightDisturbed, "右方可能有干扰"},
    {RecognitionStatus::kBottomDisturbed, "下方可能有干扰"},
    {RecognitionStatus::kCameraCanBeLowered, "可再降低摄像头"},
    {RecognitionStatus::kSheetFound, kWelcomeText},
    {RecognitionStatus::kNoTopEdge, "上方没有找到边"},
    {RecognitionStatus::kNoBottomEdge, "下方没有找到边"},
    {RecognitionStatus::kNoLeftEdge, "左方没有找到边"},
    {RecognitionStatus::kNoRightEdge, "右方没有找到边"},
    {RecognitionStatus::kTopBottomNotParallel, "上下斜率相差大"},
    {RecognitionStatus::kLeftRightNotParallel, "左右斜率相差大"},
    {RecognitionStatus::kSheetNotStraight, "请将答题卡摆正"},
    {RecognitionStatus::kWrongSheetSize, "大小比例不正确"},
    {RecognitionStatus::kEdgesNotPerpendicular, "横竖边不为垂直"},
    {RecognitionStatus::kSheetImplausible, "定位块或边框不符"},
    {RecognitionStatus::kNoOrientationMark, "定位块或边框不符：左上角没有找到定位块，请检查答题卡类型是否与所录答案一致"},
    {RecognitionStatus::kNoPrintedBorder,
     "定位块或边框不符：没有找到印刷边框，请把答题卡放在浅色背景上，或保留印刷边框外的纸边"},
    {RecognitionStatus::kWrongSheetType, "答题卡类型与标准答案的答题卡类型不符"},
};

// Returns nullptr when no entry has the code.
const StatusText* FindStatusText(int code)
{
    const auto* found = std::find_if(std::begin(kStatusTexts), std::end(kStatusTexts),
                                     [code](const StatusText& entry) { return entry.code == code; });
    return found == std::end(kStatusTexts) ? nullptr : found;
}

// Both calls return at once with nothing done.
class IgnoringSink final : public RecognitionSink {
public:
    void status(int) override {}
    void showImage(int, const cv::Mat&) override {}
};

}  // namespace

std::string_view FolderStatusText(int code)
{
    const StatusText* entry = FindStatusText(code);
    // An unknown code gives an empty view, so the folder window can tell there is nothing to log.
    return entry ? entry->text : std::string_view{};
}

std::string_view CameraStatusText(int code)
{
    const StatusText* entry = FindStatusText(code);
    return entry ? entry->text : kWelcomeText;
}

RecognitionSink& NullRecognitionSink()
{
    // A function-local static is built once on first use, with initialisation safe across threads,
    // and every caller shares it; it holds no state.
    static IgnoringSink sink;
    return sink;
}
