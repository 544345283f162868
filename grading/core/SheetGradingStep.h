// The per-sheet grading step both grading windows run: one rectified sheet becomes one result row.
#pragma once

#include "GradingVariant.h"
#include "SheetReading.h"

#include <optional>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

class CQMKApp;
class Card;
class ResultTable;
class SheetFileWriter;
struct SavedResultRow;
class SheetGradingHost;
struct ConflictAnswer;

// The window's control values for one sheet, taken by the window just before the step.
struct SheetGradingOptions {
    GradingVariant variant = GradingVariant::ImageFolder;
    int sensitivity = 0;        // dark threshold of the readers (the 黑白灵敏度 slider)
    int thresholdOffset = 0;    // constant of the adaptive threshold (camera: the offset in force)
    float fillRatio = 0.2f;     // dark share above which an option counts as filled
    int studentCount = 0;       // roster slots 1..studentCount of m_aStudent are loaded
    bool speak = false;         // 语音播报
    bool grading = true;        // camera: a capture is wanted
    bool showCorrected = false; // camera: 显示矫正图片
    bool binaryShow = false;    // camera: 二值显示
    bool savePicture = false;   // camera: 保存图片
    bool ignoreCode = false;    // camera: 忽略考号
    bool cutSubjectiveArea = false;  // image folder: a region of the sheet is the subjective answer
};

enum class GradeOutcome {
    RowAdded,
    Busy,           // a step is already running (its conflict question is open)
    NoAnswerKey,    // the layout class names no layout: "请先录入标准答案"
    NotGrading,     // camera: grading was stopped meanwhile
    NoSheet,        // no 8-bit grey sheet was handed over
    SameAsNewest,   // the number equals the newest row's: the sheet was seen already
    Ignored,        // the teacher dropped the sheet in a conflict question
    ListFull,       // the list holds as many rows as a grade has students, and the sheet replaces none of
                    // them: "阅卷记录已达1999条…"
};

class SheetGradingStep {
public:
    // The step reads the key, the roster and the settings of `app`, fills its mark table, and adds
    // its rows to `results`.
    SheetGradingStep(CQMKApp& app, ResultTable& results, SheetGradingHost& host);

    // Reads the sheet here, then grades it.
    GradeOutcome GradeSheet(const cv::Mat& sheet, const SheetGradingOptions& options);
    // Grades a sheet read elsewhere with ReadingSetup(options) on the layout the exam names.
    GradeOutcome GradeReading(const SheetReading& reading, const SheetGradingOptions& options);
    // What a sheet is read with for this exam and these options; the window's thread only.
    SheetReadingSetup ReadingSetup(const SheetGradingOptions& options) const;

    // With a writer, sheet pictures, mark files and subjective areas are written on its thread, in
    // order; without one, here before the step goes on. The writer outlives the step's use of it.
    void SetFileWriter(SheetFileWriter* writer) { m_writer = writer; }

    // The exam number of the last sheet, as corrected; the subjective-area save reads it.
    const std::string& code() const { return m_strCode; }

private:
    enum class Checks { Passed, Ignored };

    // Why no sheet can be graded now, with the window told; none when the step may go on.
    std::optional<GradeOutcome> refusal(const SheetGradingOptions& options);
    // The camera's captures stop and the window shows why no sheet is graded.
    GradeOutcome stopCapturing(const SheetGradingOptions& options, const std::string& message, GradeOutcome outcome);
    GradeOutcome grade(const SheetReading& reading, const SheetGradingOptions& options);
    bool repeatsLastSheet() const;

    Checks checkExamNumber(const SheetGradingOptions& options, const VariantTraits& traits,
                           const cv::Mat& markedPicture, std::vector<int>& overwrittenRows);
    std::vector<int> rowsReplacedBy(std::vector<int> overwrittenRows) const;
    // The rows the sheet replaces go; returns the saved lines they stood for, which its row takes on.
    std::vector<SavedResultRow> removeRows(std::vector<int> rowsLastFirst);
    int findRow(const std::string& code, const std::vector<int>& skippedRows) const;
    bool findStudent(const std::string& code, int studentCount, std::string& name, std::string& className) const;
    template <typename Question>
    ConflictAnswer ask(const VariantTraits& traits, Question question);
    float scoreQuestions(const SheetReading& reading, int row);
    void saveFiles(const cv::Mat& markedPicture);

    CQMKApp& m_app;
    ResultTable& m_results;
    SheetGradingHost& m_host;
    SheetFileWriter* m_writer = nullptr;
    std::string m_strCode;
    std::optional<int> m_lastGradedRowId;  // the row this step added last, by identity
    bool m_bInGradeSheet = false;
};
