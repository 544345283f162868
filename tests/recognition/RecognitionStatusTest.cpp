// Status texts the two grading windows show for a recognition code.
#include <gtest/gtest.h>

#include <string>

#include "RecognitionStatus.h"

// Each code goes through both text functions, so a code that shows differently in the two windows
// fails on one expectation and passes the other.
TEST(RecognitionStatus, FolderAndCameraTexts)
{
    // folder holds the image-folder window's expected text and camera the camera window's; for the
    // named codes the two texts are equal.
    struct Case {
        int code;
        std::string folder;
        std::string camera;
    };
    const Case cases[] = {
        {RecognitionStatus::kTopDisturbed, "上方可能有干扰", "上方可能有干扰"},
        {RecognitionStatus::kBottomDisturbed, "下方可能有干扰", "下方可能有干扰"},
        {RecognitionStatus::kCameraCanBeLowered, "可再降低摄像头", "可再降低摄像头"},
        {RecognitionStatus::kSheetFound, "欢迎使用Tavrin", "欢迎使用Tavrin"},
        {RecognitionStatus::kNoTopEdge, "上方没有找到边", "上方没有找到边"},
        {RecognitionStatus::kSheetNotStraight, "请将答题卡摆正", "请将答题卡摆正"},
        {RecognitionStatus::kWrongSheetSize, "大小比例不正确", "大小比例不正确"},
        {RecognitionStatus::kEdgesNotPerpendicular, "横竖边不为垂直", "横竖边不为垂直"},
        {RecognitionStatus::kSheetImplausible, "定位块或边框不符", "定位块或边框不符"},
        {RecognitionStatus::kWrongSheetType, "答题卡类型与标准答案的答题卡类型不符",
         "答题卡类型与标准答案的答题卡类型不符"},
        // Codes without text: an empty log line, the welcome text in the camera window.
        {0, "", "欢迎使用Tavrin"},
        {7, "", "欢迎使用Tavrin"},
        {10, "", "欢迎使用Tavrin"},
        {19, "", "欢迎使用Tavrin"},
        {25, "", "欢迎使用Tavrin"},
        {-1, "", "欢迎使用Tavrin"},
    };
    for (const Case& c : cases) {
        // Streaming c.code names the failing case, since every case runs through one loop.
        EXPECT_EQ(FolderStatusText(c.code), c.folder) << c.code;
        EXPECT_EQ(CameraStatusText(c.code), c.camera) << c.code;
    }
}
