// Sheets per second, milliseconds per stage and peak memory of image-folder grading over rendered
// 300-dpi A4 JPEG scans, through the real window, worker, grading step and files (offscreen, silent).
#include "CardCatalog.h"
#include "FindSheet.h"
#include "FolderPicture.h"
#include "ImageFolderGradingDlg.h"
#include "ImageListTable.h"
#include "ListedPicture.h"
#include "MarkFile.h"
#include "MessageBox.h"
#include "PeakMemory.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "SheetGradingHost.h"
#include "SheetFileWriter.h"
#include "SheetGradingStep.h"
#include "SheetPicture.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const cv::Size kA4At300Dpi(2480, 3508);
// Grade name used as a directory under data/, in app.m_strGrade and for the roster.
const char* const kGrade = "高一";
// Layout name that feeds CreateCard and app.m_strLayoutClass, so the rendered sheets and the exam
// agree.
const char* const kLayout = "card40v";
constexpr int kQuestions = 40;
// PrintStageTimes times at most this many scans.
constexpr int kStagePictures = 20;

// Defaults for anything not given on the command line; ParseArguments overwrites fields one by
// one.
struct Arguments {
    int pictures = 200;
    int workers = 1;
    fs::path dir = fs::temp_directory_path() / "qmk-folder-bench";
};

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: qmk_folder_bench [--pictures N] [--workers W] [--dir PATH]\n"
                 "  --pictures N  rendered 300-dpi A4 JPEG scans to grade (1..100000, default 200)\n"
                 "  --workers W   grading workers (1..8, default 1)\n"
                 "  --dir PATH    working directory; its scans are kept and reused (default %s)\n",
                 Arguments{}.dir.c_str());
}

// The whole text has to be a decimal number inside [low, high]. "12x" leaves end at 'x', "" leaves
// end equal to text, and "0" falls below the 1 of --pictures; all three give nullopt. "8" for
// --workers gives 8.
std::optional<int> IntegerIn(const char* text, int low, int high)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

// Options come as name-value pairs in any order, and a repeated name keeps its last value. An
// unknown name, a bad value or a trailing name without a value yields nullopt, which makes main
// print usage and return 2.
std::optional<Arguments> ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const char* value = argv[++i];
        if (name == "--pictures") {
            const std::optional<int> n = IntegerIn(value, 1, 100000);
            if (!n)
                return std::nullopt;
            arguments.pictures = *n;
        } else if (name == "--workers") {
            const std::optional<int> n = IntegerIn(value, 1, 8);
            if (!n)
                return std::nullopt;
            arguments.workers = *n;
        } else if (name == "--dir") {
            arguments.dir = value;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

// The field name gets a colon, as in "VmRSS:". Read's result is divided by 1024 to give the kB
// printed by Run.
long StatusKb(const std::string& field)
{
    return static_cast<long>(PeakMemoryGrowth::Read(field + ":") / 1024);
}

// Always four digits, 1000..9999. Scan 9000 repeats scan 0's "1000", so past 9000 scans numbers
// recur and reach the duplicate question.
std::string ExamNumber(int i)
{
    return std::to_string(1000 + i % 9000);
}

// A letter from A to D that cycles with question + picture. The key is picture 0, so each scan
// whose index is a multiple of 4 answers every question like the key; for example, question 1
// gives 'B' for both scan 0 and scan 4.
std::string Answer(int question, int picture)
{
    return std::string(1, static_cast<char>('A' + (question + picture) % 4));
}

// Scans as a sheet feeder delivers them: the sheet nearly fills a white page, slightly turned, with
// pencil marks, sensor noise, a little blur and JPEG quality 80..95. Existing scans are kept.
void RenderScans(const Card& card, int count)
{
    // Relative to the working directory that Run switched to, so the scans live in DIR/pics.
    fs::create_directories("pics");
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "pics/%05d.jpg", i);
        // A scan already on disk is left as it is; only missing numbers are rendered, so rerunning
        // with a larger --pictures adds only the new ones.
        if (fs::exists(name))
            continue;
        const std::string code = ExamNumber(i);
        SheetMarks marks;
        // Pads the four-digit number on the left with 'X' up to the card's digit count; for six
        // digits, "1005" becomes "XX1005".
        marks.examNumber = std::string(card.getcodenum() - code.size(), 'X') + code;
        for (int q = 1; q <= kQuestions; ++q)
            marks.answers[q] = Answer(q, i);
        SceneOptions scene;
        scene.pictureSize = kA4At300Dpi;
        scene.background = SceneBackground::Bright;
        scene.sheetShare = 0.9;
        // i % 5 runs 0..4, so scans turn by -0.8, -0.4, 0, 0.4 and 0.8 degrees in turn.
        scene.rotationDegrees = (i % 5 - 2) * 0.4;
        scene.noiseSigma = 4.0;
        scene.blurSigma = 0.8;
        // Seeded with the scan index plus one, so each scan gets its own noise and rendering is
        // repeatable.
        scene.seed = static_cast<unsigned>(i + 1);
        const cv::Mat picture = PlaceInScene(RenderSheet(card, marks, RenderOptions{}).image, scene).picture;
        // The JPEG quality cycles from 80 to 95 with i % 16.
        cv::imwrite(name, picture, {cv::IMWRITE_JPEG_QUALITY, 80 + i % 16});
    }
}

// The exam: 40 single-choice questions, every scan's number in the roster.
void SetUpExam(CQMKApp& app, int count)
{
    // Creates the grade's data and bmps directories and StudentInfo before WriteRoster and before
    // grading needs them.
    fs::create_directories(std::string("data/") + kGrade + "/bmps");
    fs::create_directories("StudentInfo");
    app.m_strGrade = kGrade;
    app.m_strSubject = "物理";
    app.m_strLayoutClass = kLayout;
    // Four code digits, matching the four digits ExamNumber gives.
    app.m_nCodeNum = 4;
    app.m_nQuestionCount = kQuestions;
    for (int q = 1; q <= kQuestions; ++q) {
        app.m_nItemNo[q] = q;
        app.m_strAnswer[q] = Answer(q, 0);
        app.m_strQuestionType[q] = "单选";
        // 40 questions at 2.5 points each make a full score of 100.
        app.m_fScore[q] = 2.5f;
    }
    std::vector<StudentEntry> students;
    // Stops at 9000 students because ExamNumber has only 9000 distinct numbers; classes run 1..8.
    for (int i = 0; i < std::min(count, 9000); ++i)
        students.push_back({ExamNumber(i), "学生" + std::to_string(i), std::to_string(1 + i % 8)});
    qmk::WriteRoster(kGrade, students);
}

// A window that takes every sheet as it comes: no dialog, no sound, nothing shown.
class QuietHost : public SheetGradingHost {
public:
    void log(const std::string&) override {}
    void showMessage(const std::string&) override {}
    void beep() override {}
    // Overwriting on a duplicate code lets the run go on when numbers recur beyond 9000 scans.
    ConflictAnswer askDuplicateCode(const DuplicateCode&, const cv::Mat&) override
    {
        return {ConflictAnswer::Overwrite, {}};
    }
    // An unknown code gets a default-constructed ConflictAnswer.
    ConflictAnswer askUnknownCode(const std::string&, const cv::Mat&) override { return {}; }
    void resultsChanged() override {}
    void rowsRemoved(const std::vector<int>&) override {}
    void showAnalysis(const cv::Mat&, AnalysisView, int) override {}
    void playSound(const std::string&) override {}
    void speak(const std::string&) override {}
    void showCount(int) override {}
    void writeBackup() override {}
};

// Adds the elapsed milliseconds of the work to the given total and passes on the work's result, so
// each stage's output feeds the next while its time is counted separately.
class StageClock {
public:
    template <typename Work>
    auto time(double& total, Work work)
    {
        const auto start = Clock::now();
        auto result = work();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return result;
    }
};

// Each stage of a picture timed alone on this thread, over the first scans: what a worker does
// (decode, working image, find and warp, read), what the window's thread does (the grading step), and
// what the file writer does (sheet picture and mark file).
void PrintStageTimes(CQMKApp& app, int count)
{
    // A result table, host and grading step of its own, apart from the window used in Run, so
    // timing one stage alone leaves that run's figures untouched.
    ResultTable results;
    QuietHost host;
    SheetGradingStep step(app, results, host);
    SheetFileWriter writer(nullptr);
    step.SetFileWriter(&writer);
    const SheetFinders finders = SheetFinders::Recognition();
    const auto card = CreateCard(kLayout);
    SheetGradingOptions options;
    options.sensitivity = 50;
    options.thresholdOffset = 50;
    options.studentCount = count;
    // Computed once before the loop, so building the setup is not counted in the read stage.
    const SheetReadingSetup setup = step.ReadingSetup(options);
    double decode = 0, working = 0, find = 0, read = 0, grade = 0, files = 0;
    int timed = 0;
    StageClock clock;
    // std::filesystem does not specify the order in which directory_iterator lists entries; the
    // iterator also lists every file in pics, including any beyond count.
    for (const auto& entry : fs::directory_iterator("pics")) {
        // Stops after min(count, 20) timed scans. A scan with no working picture or no sheet adds
        // its earlier stage times to the totals but is not counted in timed.
        if (timed == std::min(count, kStagePictures))
            break;
        const std::string path = entry.path().string();
        const ListedPicture listed = clock.time(decode, [&] { return LoadListedPicture(path, ""); });
        const auto picture = clock.time(working, [&] { return PrepareWorkingPicture(listed.grey, ""); });
        if (!picture)
            continue;
        const auto found = clock.time(find, [&] {
            return FindSheet(3, picture->working, 50, finders, card.get(), NullRecognitionSink());
        });
        if (!found)
            continue;
        const SheetReading reading = clock.time(read, [&] { return ReadSheet(found->sheet, *card, setup); });
        clock.time(grade, [&] { return step.GradeReading(reading, options); });
        // Because of &&, a failed save of the sheet picture skips the mark file.
        clock.time(files, [&] {
            return qmk::SaveSheetPicture(reading.markedPicture, kGrade, reading.code) &&
                   qmk::WriteMarkFile(reading.marks, kGrade, reading.code);
        });
        ++timed;
    }
    // Nothing is printed when no scan got through, which also avoids dividing by zero.
    if (timed == 0)
        return;
    std::printf("ms per stage, alone on one thread over %d scans:\n", timed);
    std::printf("  worker: decode %.1f, working image %.1f, find and warp %.1f, read %.1f\n", decode / timed,
                working / timed, find / timed, read / timed);
    std::printf("  window: grading step %.1f; file writer: sheet picture and mark file %.1f\n", grade / timed,
                files / timed);
}

// Answers a number question with 忽略, so that an unexpected one cannot stall the run.
void AnswerDialogs()
{
    // Called every 20 ms by Run's timer; it acts only on the two named modal dialogs and leaves
    // every other one open.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && (dialog->objectName() == "IDD149" || dialog->objectName() == "IDD160")) {
        std::fprintf(stderr, "a number question opened: %s\n", qPrintable(dialog->objectName()));
        // reject closes the question as dismissed.
        dialog->reject();
    }
}

int Run(const Arguments& arguments)
{
    // Later relative paths resolve inside the working directory. data and interrupt.bak are
    // removed so that no earlier results carry over, while pics is kept for reuse.
    fs::create_directories(arguments.dir);
    fs::current_path(arguments.dir);
    fs::remove_all("data");
    fs::remove("interrupt.bak");
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    const auto card = CreateCard(kLayout);
    std::printf("rendering %d scans of %dx%d into %s/pics ...\n", arguments.pictures, kA4At300Dpi.width,
                kA4At300Dpi.height, arguments.dir.c_str());
    // Rendering comes before SetUpExam and the timed run, so it does not count toward seconds.
    RenderScans(*card, arguments.pictures);
    SetUpExam(app, arguments.pictures);

    // The timer fires only while an event loop runs, which means during loop.exec below.
    QTimer dialogs;
    QObject::connect(&dialogs, &QTimer::timeout, &AnswerDialogs);
    dialogs.start(20);
    long peakKb = 0;
    double seconds = 0;
    int succeeded = 0;
    int failed = 0;
    int rows = 0;
    {
        CImageFolderGradingDlg dlg;
        // The worker count is set before the window opens and before grading starts.
        dlg.SetWorkerCount(arguments.workers);
        dlg.show();
        dlg.m_strFolder = "pics";
        dlg.OnFindImages();
        // Only this run's scans: a kept folder may hold more.
        while (dlg.ImageList().rowCount() > arguments.pictures) {
            // Points the current row at the last row, which OnDeleteImage then removes; a kept
            // folder of 300 scans with --pictures 200 loses its last 100 listed rows.
            dlg.m_nImageRow = dlg.ImageList().rowCount() - 1;
            dlg.OnDeleteImage();
        }
        const long rssBefore = StatusKb("VmRSS");
        const auto start = Clock::now();
        // Grading runs on after this call returns; the local loop below drives it until IsGrading
        // turns false.
        dlg.OnStartGrading();
        QEventLoop loop;
        QTimer poll;
        std::vector<std::pair<int, long>> rssByRows; // memory at each tenth of the run
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const int graded = dlg.Results().rowCount();
            // Entry k+1 is recorded once (k+1)·pictures/10 rows are graded, for instance at 20,
            // 40, … rows when there are 200 pictures. Each 5 ms tick records at most one entry.
            if (graded >= static_cast<int>(rssByRows.size() + 1) * arguments.pictures / 10)
                rssByRows.emplace_back(graded, StatusKb("VmRSS"));
            if (!dlg.IsGrading())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // VmHWM is the process's resident high-water mark so far, which includes rendering and the
        // run.
        peakKb = StatusKb("VmHWM");
        const ImageListTable::Counts counts = dlg.ImageList().counts();
        succeeded = counts.succeeded;
        failed = counts.failed;
        rows = dlg.Results().rowCount();
        // Lists every row whose status is not 成功, together with its status.
        for (int r = 0; r < dlg.ImageList().rowCount(); ++r) {
            if (dlg.ImageList().cell(r, ImageListTable::kStatus) != "成功")
                std::printf("  %s: %s\n", dlg.ImageList().cell(r, ImageListTable::kFileName).c_str(),
                            dlg.ImageList().cell(r, ImageListTable::kStatus).c_str());
        }
        std::printf("RSS before the run %ld kB; during it:", rssBefore);
        for (const auto& [graded, rss] : rssByRows)
            std::printf(" %d rows %ld kB;", graded, rss);
        std::printf("\n");
        // The window closes and, at the end of the block, is destroyed before the stage timing.
        dlg.close();
    }
    std::printf("%d scans, %d worker(s): %.1f s, %.2f sheets/s\n", arguments.pictures, arguments.workers, seconds,
                arguments.pictures / seconds);
    std::printf("成功 %d, 失败 %d, without a status %d; result rows %d\n", succeeded, failed,
                arguments.pictures - succeeded - failed, rows);
    std::printf("peak memory (VmHWM) %ld kB\n", peakKb);
    // Reuses the same app and grade directory, so its files are written over this run's.
    PrintStageTimes(app, arguments.pictures);
    // Exit status 0 requires each scan to end with 成功 or 失败; a scan with neither makes it 1.
    return succeeded + failed == arguments.pictures ? 0 : 1;
}

// The offscreen platform's notes about window calls it cannot carry out say nothing about grading.
void DropPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only messages starting with that prefix are dropped; all others reach stderr.
    if (!text.startsWith(QStringLiteral("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

// Arguments are parsed before anything else, and a bad command line returns 2 after printing
// usage.
int main(int argc, char** argv)
{
    const std::optional<Arguments> arguments = ParseArguments(argc, argv);
    if (!arguments) {
        PrintUsage();
        return 2;
    }
    // Set before QApplication is built, because the platform plugin is chosen when QApplication is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication, so the platform's startup messages are filtered too.
    qInstallMessageHandler(DropPlatformNotes);
    QApplication application(argc, argv);
    return Run(*arguments);
}
