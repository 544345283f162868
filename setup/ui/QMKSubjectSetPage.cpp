// The subject page: the subjects an answer key can be entered for.
#include "QMKSubjectSetPage.h"

#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"

namespace {

const GroupPageTraits kSubjectPage{
    "IDD104",
    "科目",
    "科目设置管理",
    "新增科目",
    qmk::settings::SubjectList,
    1001,
    1002,
    "所添加科目名称不能为空",
    "尚未选择科目",
    "科目名称不能含有“/”、“\\”、“..”或控制字符，且不能超过12个字节（6个汉字）。",
    "最多只能设置25个科目。",
};

} // namespace

CQMKSubjectSetPage::CQMKSubjectSetPage(QWidget* parent) : CGroupSetPage(kSubjectPage, parent) {}

void CQMKSubjectSetPage::OnApply()
{
    names().save(qmk::SettingsFile(), traits().section);
    qmk::RefreshBackground();
}
