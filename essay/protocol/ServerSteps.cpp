// The exam-information and result replies, and the log lines of the result files that cannot be sent.
#include "ServerSteps.h"

#include "Gbk.h"
#include "RegularFile.h"

namespace qmk {

namespace {

std::string Unreadable(const std::filesystem::path& path)
{
    return "结果文件【" + path.string() + "】无法读取，未发送";
}

std::string TooLarge(const std::filesystem::path& path, std::uintmax_t size)
{
    return "结果文件【" + path.string() + "】有" + std::to_string(size) + "字节，超过可发送的"
        + std::to_string(kMaxResultPayload) + "字节，未发送";
}

// The serving teacher's message about a result file too long to send, and what to do about it.
std::string TooLargeMessage(const std::filesystem::path& path, std::uintmax_t size)
{
    return "结果文件【" + path.string() + "】有" + std::to_string(size) + "字节，超过协同阅卷一次可发送的"
        + std::to_string(kMaxResultPayload) + "字节，加入的教师收不到这个年级的学生名单。\n"
        + "请用U盘或共享文件夹把这个文件复制给对方，放在对方电脑上同一年级的data文件夹中（对方原有的result.csv请先改名保存），"
        + "对方再打开主观题阅卷窗口即可。";
}

// A result file that is not sent, with the log line that says why.
ServerStep NotSentStep(std::string logLine)
{
    ServerStep step;
    step.logLine = std::move(logLine);
    return step;
}

ServerStep TooLargeStep(const std::filesystem::path& path, std::uintmax_t size)
{
    ServerStep step = NotSentStep(TooLarge(path, size));
    step.message = TooLargeMessage(path, size);
    return step;
}

} // namespace

ReplyBytes ReplyOf(const CollabMessage& message)
{
    std::optional<std::string> bytes = Encode(message);
    if (!bytes)
        return nullptr;
    return std::make_shared<const std::string>(std::move(*bytes));
}

ServerStep SendStep(ReplyBytes reply)
{
    ServerStep step;
    step.reply = std::move(reply);
    return step;
}

ServerStep InfoStep(const ServedExam& exam)
{
    ServerStep step;
    step.reply = ReplyOf(InfoReply{ToGbk(exam.grade), ToGbk(exam.subject)});
    if (!step.reply)
        step.logLine = "年级或科目名称超过" + std::to_string(kMaxTextField) + "字节，考试信息未发送";
    return step;
}

ServerStep ResultStep(const std::filesystem::path& file)
{
    if (file.empty())
        return NotSentStep("当前年级没有结果文件，未发送");
    RegularFile opened(file);
    if (opened.opening() != RegularFile::Opening::Opened)
        return NotSentStep(Unreadable(file));
    // A huge file is refused by its size, never loaded just to be refused.
    if (opened.size() > kMaxResultPayload)
        return TooLargeStep(file, opened.size());
    // One byte more than a reply can carry tells a file that grew since it was opened.
    std::optional<std::string> bytes = opened.read(kMaxResultPayload + 1);
    if (!bytes)
        return NotSentStep(Unreadable(file));
    if (bytes->size() > kMaxResultPayload)
        return TooLargeStep(file, bytes->size());
    return SendStep(ReplyOf(ResultReply{std::move(*bytes)}));
}

} // namespace qmk
