// Loading a student's cut-out essay area, data/<grade>/bmps/<exam number>_zgt.bmp, for scoring.
#include "SubjectiveAreaPicture.h"

#include "CheckedPicture.h"
#include "GradeFolder.h"
#include "Settings.h"

namespace qmk {

namespace {

constexpr std::string_view kSuffix = "_zgt.bmp";

} // namespace

bool IsSafeExamNumber(std::string_view examNumber)
{
    if (examNumber.empty() || examNumber.find("..") != std::string_view::npos)
        return false;
    for (const char c : examNumber) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> SubjectiveAreaPath(std::string_view grade, std::string_view examNumber)
{
    if (!IsSafeExamNumber(examNumber))
        return std::nullopt;
    return StudentFilePath(grade, examNumber, kSuffix);
}

// The picture is read as every picture from the grade's folder is: opened once without waiting, a regular
// file only, and decoded only within what a sheet picture may cost. A file that is there but refused is
// told with its reason, never as missing.
SubjectiveAreaLoad LoadSubjectiveArea(std::string_view grade, std::string_view examNumber)
{
    SubjectiveAreaLoad load;
    const std::optional<std::filesystem::path> path = SubjectiveAreaPath(grade, examNumber);
    CheckedPicture checked = path ? LoadCheckedPicture(*path, cv::IMREAD_GRAYSCALE) : CheckedPicture{};
    load.picture = std::move(checked.image);
    if (!load.picture.empty())
        return load;
    const std::string shown = "图片【" + GetCurrentDir() + "/data/" + std::string(grade) + "/bmps/"
                              + std::string(examNumber) + std::string(kSuffix) + "】";
    std::error_code error;
    const bool there = path && std::filesystem::exists(*path, error);
    load.failure = there ? shown + "：" + checked.refusal : shown + "不存在";
    return load;
}

} // namespace qmk
