// The program-wide exam state: answer key, chosen layout, roster, marks of the last sheet, settings.
#pragma once

#include "MarkPoint.h"
#include "StudentEntry.h"

#include <array>
#include <string>

// One instance lives for the whole run, created in main() before the main window; windows reach it
// through theApp() and read and write its members directly, on the user-interface thread only.
class CQMKApp {
public:
    static constexpr int kKeySlots = 200;       // slot 0 unused
    static constexpr int kMaxQuestions = kKeySlots - 1;
    static constexpr int kRosterSlots = 2000;   // slot 0 unused
    static constexpr int kMaxStudents = kRosterSlots - 1;

    // Reads the exam-number digits, the background switch and the backup interval from qmk.ini.
    CQMKApp();
    ~CQMKApp();
    CQMKApp(const CQMKApp&) = delete;
    CQMKApp& operator=(const CQMKApp&) = delete;

    // Key slots in use are 1..kMaxQuestions; every writer checks with this first.
    static bool IsKeySlot(int slot) { return slot >= 1 && slot <= kMaxQuestions; }
    // "images/%d.bmp" with the number.
    static std::string BackgroundPicture(int number);

    // Clears what a new answer-key entry replaces, judge modes and partial scores included.
    void ResetAnswerKey();
    // A backup interval below 1 can never be used as a divisor: it falls back to 50.
    void SetAutoBackupNum(int interval);
    // The highest question number a key may use with a layout of `layoutMax` questions.
    void SetMaxQuestion(int layoutMax);

    bool m_bKeyEntered = false;
    int m_nAutoBackupNum = 50;
    int m_nCodeNum = 4;
    bool m_bBackGroundChange = false;
    std::string m_strBackGroundPic;
    std::array<StudentEntry, kRosterSlots> m_aStudent{};
    std::array<MarkPoint, kMarkTableSize> m_aMarkPoint{};
    int m_nClickX = 0;
    int m_nClickY = 0;

    // The answer key: slot n of the six arrays is question n of the key.
    int m_nQuestionCount = 0;
    std::string m_strSubject;
    std::string m_strGrade;
    std::array<std::string, kKeySlots> m_strAnswer{};
    std::array<float, kKeySlots> m_fScore{};
    std::array<std::string, kKeySlots> m_strQuestionType{};
    std::array<int, kKeySlots> m_nItemNo{};
    std::array<std::string, kKeySlots> m_strJudgeMode{};
    std::array<float, kKeySlots> m_fPartialScore{};

    int m_nMaxQuestion = kMaxQuestions;
    std::string m_strLayoutClass;
};

// The one application object; valid while an instance exists.
CQMKApp& theApp();
