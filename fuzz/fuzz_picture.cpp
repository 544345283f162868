// A picture from a folder or a stand-in camera: the header check, the decoder, the working image, both
// sheet finders and the grading step on whatever sheet they find.
#include "FuzzInput.h"

#include "CardCatalog.h"
#include "CheckedPicture.h"
#include "FindSheet.h"
#include "FolderPicture.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "SheetGradingHost.h"
#include "SheetGradingStep.h"

#include <span>

namespace {

// Pictures this large are valid input but only slow the search down.
constexpr std::int64_t kMaxFuzzPixels = 1'000'000;

// A window that answers every number question by dropping the sheet.
class SilentHost : public SheetGradingHost {
public:
    void log(const std::string&) override {}
    void showMessage(const std::string&) override {}
    void beep() override {}
    ConflictAnswer askDuplicateCode(const DuplicateCode&, const cv::Mat&) override { return {}; }
    ConflictAnswer askUnknownCode(const std::string&, const cv::Mat&) override { return {}; }
    void resultsChanged() override {}
    void rowsRemoved(const std::vector<int>&) override {}
    void showAnalysis(const cv::Mat&, AnalysisView, int) override {}
    void playSound(const std::string&) override {}
    void speak(const std::string&) override {}
    void showCount(int) override {}
    void writeBackup() override {}
};

// Grade 初一 on the 20-question sheet: five questions and one student.
CQMKApp& Exam()
{
    static CQMKApp exam;
    static const bool ready = [] {
        fuzz::EnterScratchDirectory();
        std::filesystem::create_directories("data/初一/bmps");
        std::filesystem::create_directories("StudentInfo");
        exam.m_strGrade = "初一";
        exam.m_strSubject = "数学";
        exam.m_strLayoutClass = "card20h";
        for (int q = 1; q <= 5; ++q) {
            exam.m_nItemNo[q] = q;
            exam.m_strAnswer[q] = "A";
            exam.m_strQuestionType[q] = "单选";
            exam.m_fScore[q] = 2.0f;
        }
        exam.m_nQuestionCount = 5;
        return qmk::WriteRoster("初一", {{"1001", "张三", "1"}});
    }();
    (void)ready;
    return exam;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<qmk::PictureHeader> header = qmk::ReadPictureHeader(std::span(data, size));
    if (!header || qmk::RefusePictureHeader(*header, cv::IMREAD_GRAYSCALE)
        || header->size.width * header->size.height > kMaxFuzzPixels)
        return 0;
    const cv::Mat grey = qmk::DecodePictureBytes(std::span(data, size), *header, cv::IMREAD_GRAYSCALE);
    const std::optional<WorkingPicture> picture = PrepareWorkingPicture(grey, "");
    if (!picture)
        return 0;
    static const SheetFinders finders = SheetFinders::Recognition();
    static const std::unique_ptr<Card> layout = CreateCard(Exam().m_strLayoutClass);
    const std::optional<FoundSheet> found =
        FindSheet(3, picture->working, 50, finders, layout.get(), NullRecognitionSink());
    if (!found)
        return 0;
    static SilentHost host;
    ResultTable results;
    SheetGradingOptions options;
    options.studentCount = 1;
    SheetGradingStep(Exam(), results, host).GradeSheet(found->sheet, options);
    return 0;
}
