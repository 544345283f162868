// The program-wide exam state and its start-up settings.
#include "QMKApp.h"

#include "CNumbers.h"
#include "ProfileFile.h"
#include "Settings.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace {
// Set only at the end of the constructor, so theApp() asserts both before the object exists and
// while it is being built.
CQMKApp* g_app = nullptr;
}

CQMKApp& theApp()
{
    assert(g_app && "the application object is created in main() before any window");
    return *g_app;
}

std::string CQMKApp::BackgroundPicture(int number)
{
    return "images/" + std::to_string(number) + ".bmp";
}

CQMKApp::CQMKApp()
{
    using namespace qmk;
    // CodeNum is read as text, with the default number as its default text, and then turned into
    // an integer by LeadingInteger.
    m_nCodeNum = LeadingInteger(ReadIniString(settings::kFile, settings::CodeNum.section, settings::CodeNum.key,
                                              std::to_string(settings::kDefaultCodeNum), 0));
    m_strBackGroundPic = BackgroundPicture(1);
    const ProfileFile file = SettingsFile();
    // The background switch is on only when the stored text equals settings::kTrue exactly.
    m_bBackGroundChange = file.readString(settings::BackGroundChange.section, settings::BackGroundChange.key,
                                          settings::kNull, 12) == settings::kTrue;
    // Goes through SetAutoBackupNum, so a stored interval below 1 is replaced by the default.
    SetAutoBackupNum(file.readInt(settings::AutoBackupNum.section, settings::AutoBackupNum.key,
                                  settings::kDefaultAutoBackupNum));
    g_app = this;
}

CQMKApp::~CQMKApp()
{
    // Unregisters only if this instance is the one theApp() returns.
    if (g_app == this)
        g_app = nullptr;
}

void CQMKApp::ResetAnswerKey()
{
    m_nQuestionCount = 0;
    m_strGrade.clear();
    m_strSubject.clear();
    m_strLayoutClass.clear();
    // Fills every slot, slot 0 included.
    m_strAnswer.fill({});
    m_fScore.fill(0);
    m_strQuestionType.fill({});
    m_nItemNo.fill(0);
    m_strJudgeMode.fill({});
    m_fPartialScore.fill(0);
    // The question limit goes back to the full 199 until a layout sets it again.
    m_nMaxQuestion = kMaxQuestions;
}

void CQMKApp::SetAutoBackupNum(int interval)
{
    // Example: 0 or -3 becomes kDefaultAutoBackupNum, while 1 is kept.
    m_nAutoBackupNum = interval >= 1 ? interval : qmk::settings::kDefaultAutoBackupNum;
}

void CQMKApp::SetMaxQuestion(int layoutMax)
{
    // Capped at 199: a layout of 250 gives 199. There is no lower bound, so a negative value
    // passes through.
    m_nMaxQuestion = std::min(layoutMax, kMaxQuestions);
}
