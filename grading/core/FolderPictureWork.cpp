// The work on one listed picture that needs no window: decode, working image, finders, reading.
#include "FolderPictureWork.h"

#include "CardCatalog.h"
#include "CheckedPicture.h"
#include "FolderPicture.h"
#include "ListedPicture.h"
#include "ProcessingRegion.h"

#include <exception>

namespace {

// Keeps the edge-fitting finder's reasons for the log; its pictures are not shown here.
class StatusCollector : public RecognitionSink {
public:
    explicit StatusCollector(std::vector<int>& codes) : m_codes(codes) {}
    void status(int code) override { m_codes.push_back(code); }
    void showImage(int, const cv::Mat&) override {}

private:
    std::vector<int>& m_codes;
};

void Work(FolderPictureResult& result, int row, const FolderJob& job, const SheetFinders& finders,
          const std::stop_token& going)
{
    std::optional<ListedPicture> loaded = LoadListedPictureWhile(job.path, job.regionText, going);
    if (!loaded)
        return;
    ListedPicture& listed = *loaded;
    const cv::Mat& grey = listed.grey;
    const std::optional<WorkingPicture> picture = PrepareWorkingPicture(grey, job.regionText);
    if (!picture) {
        result.refusal = listed.refusal;
        return;
    }
    // Beyond the working image only a subjective area needs the picture; with eight workers the
    // decoded pictures are most of the run's memory.
    const cv::Size pictureSize = grey.size();
    if (!CutsSubjectiveArea(job.subjectiveMode))
        listed.grey.release();
    if (going.stop_requested())
        return;
    // Found sheets are checked against the layout and read on it.
    const std::unique_ptr<Card> layout = CreateCard(job.layoutClass);
    StatusCollector sink(result.statusCodes);
    const std::optional<FoundSheet> found =
        FindSheet(job.algorithm, picture->working, job.sensitivity, finders, layout.get(), sink);
    if (!found || going.stop_requested())
        return;

    FolderSheet sheet;
    sheet.row = row;
    sheet.sheet = found->sheet;
    if (const std::optional<cv::Rect> area =
            SubjectiveArea(job.subjectiveMode, found->corners, picture->area, picture->working.rows, pictureSize))
        sheet.subjectiveArea = grey(*area).clone();
    if (layout)
        sheet.reading = ReadSheet(sheet.sheet, *layout, job.reading);
    result.shown = RotateForDisplay(picture->working, job.rotation);
    result.sheet = std::move(sheet);
}

} // namespace

FolderPictureResult WorkOnFolderPicture(int row, const FolderJob& job, const SheetFinders& finders,
                                        const std::stop_token& going)
{
    FolderPictureResult result;
    try {
        Work(result, row, job, finders, going);
    } catch (const std::exception&) {
        // An image the library cannot handle fails this picture, never the run.
        result.sheet.reset();
        result.refusal = "图片无法处理";
    }
    result.refusal = qmk::NamedPictureRefusal(job.path, result.refusal);
    return result;
}
