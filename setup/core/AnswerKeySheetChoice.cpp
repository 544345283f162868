// Grade, subject and sheet type of an answer-key entry.
#include "AnswerKeySheetChoice.h"

#include "CardCatalog.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "Settings.h"
#include "SettingsList.h"

#include <algorithm>

namespace qmk {
namespace {

// The vector is taken by value, so the caller's list is sorted as a copy and handed back.
std::vector<std::string> Sorted(std::vector<std::string> items)
{
    // Byte order of UTF-8 is code-point order.
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

SheetChoiceLists ReadSheetChoiceLists()
{
    using namespace settings;
    const ProfileFile file = SettingsFile();
    // The three lists come in the order of SheetChoiceLists' fields. Grades and subjects are read
    // as group names with kListKeys. Sheet types accept any name with kEntryListKeys and the
    // larger kCardTypeBufferBytes buffer.
    return {Sorted(ReadSettingsList(file, GradeStudentInfoIn, kListKeys, kNameBufferBytes, ListNames::GroupNames)),
            Sorted(ReadSettingsList(file, SubjectList, kListKeys, kNameBufferBytes, ListNames::GroupNames)),
            Sorted(ReadSettingsList(file, CardTypeList, kEntryListKeys, kCardTypeBufferBytes, ListNames::Any))};
}

SheetChoice ReadLastSheetChoice()
{
    using namespace settings;
    const ProfileFile file = SettingsFile();
    // Each field falls back to kNull when its [LastTime] key is missing, so an absent choice comes
    // back as that text and not as an empty string.
    return {file.readString(LastGrade.section, LastGrade.key, kNull, kNameBufferBytes),
            file.readString(LastSubject.section, LastSubject.key, kNull, kNameBufferBytes),
            file.readString(LastCardType.section, LastCardType.key, kNull, kCardTypeBufferBytes)};
}

std::string ReEntryQuestion(const CQMKApp& app)
{
    return "已录入【 " + app.m_strGrade + " " + app.m_strSubject + " 】标准答案,确定重新录入吗？";
}

void BeginNewAnswerKey(CQMKApp& app)
{
    // The entered flag is cleared before the key slots are reset, so a failed reset never leaves
    // an empty key marked as entered.
    app.m_bKeyEntered = false;
    app.ResetAnswerKey();
}

std::vector<std::string> SheetChoiceProblems(const SheetChoice& choice)
{
    std::vector<std::string> problems;
    if (choice.grade.empty())
        problems.emplace_back("请选择年级");
    if (choice.subject.empty())
        problems.emplace_back("请选择科目");
    // The sheet-type lookup runs only when grade and subject are both filled. A blank grade
    // together with an unknown type therefore reports just "请选择年级", and the type is checked once
    // the earlier fields are chosen.
    if (choice.cardType.empty())
        problems.emplace_back("请选择答题卡类型");
    else if (problems.empty() && !FindCardTypeByDisplayName(choice.cardType))
        problems.push_back("答题卡类型【" + choice.cardType + "】无法识别，请重新选择");
    return problems;
}

std::string SheetChoiceConfirmation(const SheetChoice& choice)
{
    return "您本次阅卷的选择是：【" + choice.grade + "】【" + choice.subject + "】【" + choice.cardType
           + "】\n如果选择有误，请点击取消按钮。";
}

void ApplySheetChoice(CQMKApp& app, const SheetChoice& choice)
{
    app.m_strGrade = choice.grade;
    app.m_strSubject = choice.subject;
    // An unknown display name leaves the layout class and question limit as they were. The layout
    // class is set even when CreateCard yields nothing, in which case the limit stays unchanged.
    if (const CardType* type = FindCardTypeByDisplayName(choice.cardType)) {
        app.m_strLayoutClass = type->className;
        if (const auto card = CreateCard(type->className))
            app.SetMaxQuestion(card->getmaxanswernum());
    }
    using namespace settings;
    // All three choices are written back to [LastTime] whether or not the type was found, so
    // ReadLastSheetChoice offers them next time.
    const ProfileFile file = SettingsFile();
    file.write(LastGrade.section, LastGrade.key, choice.grade);
    file.write(LastSubject.section, LastSubject.key, choice.subject);
    file.write(LastCardType.section, LastCardType.key, choice.cardType);
}

} // namespace qmk
