// The grade page: grades with their data folders; deleting a grade can take its data along.
#include "QMKGradeSetPage.h"

#include "GradeData.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"

namespace {

const GroupPageTraits kGradePage{
    "IDD103",
    "年级",
    "年级设置管理",
    "新增年级",
    qmk::settings::GradeList,
    1002,
    1001,
    "所添加年级名称不能为空",
    "尚未选择年级",
    "年级名称不能含有“/”、“\\”、“..”或控制字符，且不能超过12个字节（6个汉字）。",
    "最多只能设置25个年级。",
};

} // namespace

CQMKGradeSetPage::CQMKGradeSetPage(QWidget* parent) : CGroupSetPage(kGradePage, parent) {}

void CQMKGradeSetPage::OnApply()
{
    qmk::ApplyGradeList(qmk::SettingsFile(), names().items());
}

// The grade's files go at once when the teacher says so; either way it leaves the list.
void CQMKGradeSetPage::deleteEntry(int index)
{
    const std::string grade = names().items()[static_cast<std::size_t>(index)];
    const auto answer = qmk::MessageBox(this, QStringLiteral("是否删除该年级的学生信息和阅卷记录？"),
                                        QStringLiteral("提示"), qmk::MsgButtons::YesNo, qmk::MsgIcon::Question,
                                        qmk::MsgResult::No);
    if (answer == qmk::MsgResult::Yes && !qmk::DeleteGradeData(qmk::SettingsFile(), grade)) {
        qmk::MessageBox(this, QStringLiteral("年级名称“%1”无效，未删除任何文件。").arg(QString::fromStdString(grade)),
                        qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Warning);
    }
    removeEntry(index);
}
