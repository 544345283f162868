// A folder of sheets graded into a window that lists a whole grade's saved rows, most of them replaced by
// students graded again, against the same sheets into an empty window: how long each run takes, and the
// most processor time the window's thread spends at once (offscreen, silent).
#include "BackupFile.h"
#include "CardCatalog.h"
#include "GradingResultsSave.h"
#include "ImageFolderGradingDlg.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "CpuTime.h"
#include "Sound.h"
#include "Speech.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kGrade = "高一";
const char* const kLayout = "card100h";
constexpr int kQuestions = 199;   // the most a key holds: the sheet's 100, and 99 of them named again
constexpr int kSavedRows = 1949;  // a grade of 1,999 students less the 50 of the folder's new ones
constexpr int kSheets = 50;
constexpr int kReplacing = 32;    // sheets of students whose saved row they replace

std::string ExamNumber(int student, int digits)
{
    const std::string number = std::to_string(student + 1);
    return std::string(static_cast<std::size_t>(digits) - number.size(), '0') + number;
}

char Letter(int question, int student)
{
    return static_cast<char>('A' + (question + student) % 4);
}

// The student of sheet j: the first 32 have a saved row, the rest are not in the saved results.
int StudentOfSheet(int sheet)
{
    return sheet < kReplacing ? sheet * 60 : kSavedRows + sheet - kReplacing;
}

void SetUpExam(CQMKApp& app, int digits)
{
    fs::create_directories(std::string("data/") + kGrade + "/bmps");
    fs::create_directories("StudentInfo");
    app.m_strGrade = kGrade;
    app.m_strSubject = "物理";
    app.m_strLayoutClass = kLayout;
    app.m_nCodeNum = digits;
    app.m_nQuestionCount = kQuestions;
    for (int q = 1; q <= kQuestions; ++q) {
        app.m_nItemNo[q] = (q - 1) % 100 + 1;
        app.m_strAnswer[q] = std::string(1, Letter(q, 0));
        app.m_strQuestionType[q] = "单选";
        app.m_fScore[q] = 0.5f;
    }
    std::vector<StudentEntry> students;
    for (int i = 0; i < CQMKApp::kMaxStudents - 1; ++i)
        students.push_back({ExamNumber(i, digits), "学生" + std::to_string(i), std::to_string(1 + i % 20)});
    qmk::WriteRoster(kGrade, students);
}

// Scans of a sheet feeder at 150 dpi; existing ones are kept.
void RenderScans(const Card& card)
{
    fs::create_directories("pics");
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        const std::string name = cv::format("pics/%03d.png", sheet);
        if (fs::exists(name))
            continue;
        SheetMarks marks;
        marks.examNumber = ExamNumber(StudentOfSheet(sheet), card.getcodenum());
        for (int q = 1; q <= 100; ++q)
            marks.answers[q] = std::string(1, Letter(q, sheet));
        SceneOptions scene;
        scene.pictureSize = cv::Size(1240, 1754);
        scene.background = SceneBackground::Bright;
        scene.sheetShare = 0.9;
        scene.seed = static_cast<unsigned>(sheet + 1);
        cv::imwrite(name, PlaceInScene(RenderSheet(card, marks, RenderOptions{}).image, scene).picture);
    }
}

// The grade's result.csv and LastExamKeys.csv of the exam, as a whole grade's earlier batches left them.
void SaveEarlierBatches(const CQMKApp& app)
{
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(app));
    for (int student = kSavedRows - 1; student >= 0; --student) {
        table.insertTopRow();
        table.setCell(0, ResultTable::kExamNumber, ExamNumber(student, app.m_nCodeNum));
        table.setCell(0, ResultTable::kName, "学生" + std::to_string(student));
        table.setCell(0, ResultTable::kClass, std::to_string(1 + student % 20));
        table.setCell(0, ResultTable::kScore, "50.0");
        for (int q = 1; q <= kQuestions; ++q)
            table.setCell(0, ResultTable::kFirstQuestion - 1 + q, std::string(1, Letter(q, 0)));
    }
    if (!SaveGradingResults(table, app, CalendarDate::Today()).saved)
        std::fprintf(stderr, "the earlier batches could not be saved\n");
}

struct RunFigures {
    double openMs = 0;
    double gradeMs = 0;
    double longestHoldMs = 0;
    double linesMs = 0;   // one running backup of the list as the run left it: its lines, on the window's thread
    double backupMs = 0;  // and their writing, on the backup's writer's
    int rows = 0;
    int questions = 0;
};

// One run of the folder through a window opened afresh; every number question answered 覆盖 at once.
RunFigures GradeFolder(const CQMKApp& app, bool withSavedRows)
{
    fs::remove_all(std::string("data/") + kGrade);
    fs::create_directories(std::string("data/") + kGrade + "/bmps");
    if (withSavedRows)
        SaveEarlierBatches(app);
    RunFigures figures;
    QElapsedTimer clock;
    clock.start();
    CImageFolderGradingDlg dlg;
    dlg.show();
    QApplication::processEvents();
    figures.openMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QStringLiteral("IDD149")) {
            ++figures.questions;
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        }
    });
    answer.start(1);
    // A beat every millisecond: the most processor time the thread used between two is the longest it did
    // something else at once, however busy the machine is with other work.
    std::chrono::nanoseconds beat{};
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const std::chrono::nanoseconds now = ThreadCpuTime();
        figures.longestHoldMs = std::max(figures.longestHoldMs, std::chrono::duration<double, std::milli>(now - beat).count());
        beat = now;
    });

    clock.restart();
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    beat = ThreadCpuTime();
    heartbeat.start(1);
    dlg.OnStartGrading();
    while (dlg.IsGrading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    figures.gradeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    heartbeat.stop();
    figures.rows = dlg.Results().rowCount();
    clock.restart();
    const std::vector<std::string> lines = BackupFileLines(app, dlg.Results());
    figures.linesMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    WriteBackup(lines);
    figures.backupMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    dlg.done(QDialog::Rejected);
    return figures;
}

void Print(const char* run, const RunFigures& figures)
{
    std::printf("%-34s opened in %4.0f ms, %2d sheets graded in %5.0f ms, %4d rows, %2d questions, "
                "thread busy at most %3.0f ms at once; a backup of the list made in %3.0f ms, written in %3.0f ms\n",
                run, figures.openMs, kSheets, figures.gradeMs, figures.rows, figures.questions, figures.longestHoldMs,
                figures.linesMs, figures.backupMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "qmk-long-list-bench";
    fs::create_directories(dir);
    fs::current_path(dir);
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    CQMKApp app;
    const auto card = CreateCard(kLayout);
    SetUpExam(app, card->getcodenum());
    RenderScans(*card);

    const RunFigures empty = GradeFolder(app, false);
    Print("into an empty window:", empty);
    const RunFigures listed = GradeFolder(app, true);
    Print("into 1949 saved rows, 32 replaced:", listed);
    const double ratio = listed.gradeMs / empty.gradeMs;
    std::printf("ratio %.2f (at most 1.5), longest busy stretch %.0f ms (at most 100)\n", ratio, listed.longestHoldMs);
    return ratio <= 1.5 && listed.longestHoldMs <= 100 && listed.questions == kReplacing ? 0 : 1;
}
