// The picture window of a graded sheet in which clicks turn answer cells over and re-score its row.
#include "SheetAnalysisWindow.h"

#include "ImageWindow.h"
#include "MarkCorrection.h"
#include "MarkScoring.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SavedCorrections.h"
#include "SheetPicture.h"

namespace {

// Light grey, passed both to ToggleMarkCell for clicks and to ApplySavedCorrections for stored
// corrections, so both draw with the same outline.
const cv::Scalar kClearedOutline(200, 200, 200);

} // namespace

SheetAnalysisWindow::SheetAnalysisWindow(QString name, QWidget& owner, CQMKApp& app, ResultTable& results,
                                         RowChanged rowChanged, Log log)
    : m_name(std::move(name)), m_owner(owner), m_app(app), m_results(results), m_rowChanged(std::move(rowChanged)),
      m_log(std::move(log)), m_reading(owner)
{
}

SheetAnalysisWindow::~SheetAnalysisWindow()
{
    // The click lambda captures this, so it is cleared here; otherwise a window that outlives this
    // object would call into freed memory.
    if (qmk::ImageWindow* window = qmk::ImageWindow::Find(m_name))
        window->SetMouseCallback(nullptr);
}

void SheetAnalysisWindow::Open(int row)
{
    const std::string examNumber = m_results.cell(row, ResultTable::kExamNumber);
    const auto picturePath = qmk::StoredSheetPicture(m_app.m_strGrade, examNumber);
    if (!picturePath)
        return;
    // What the window shows now, should the new picture not be read: nothing once it was closed.
    const bool showsASheet = qmk::ImageWindow::Exists(m_name) && !m_canvas.empty();
    qmk::ImageWindow* window =
        qmk::ImageWindow::Create(m_name, qmk::ImageWindow::Sizing::Resizable, &m_owner, m_keepClear);
    m_reading.load(*window, *picturePath,
                   [this, markFile = qmk::MarkFilePath(m_app.m_strGrade, examNumber), rowId = m_results.rowId(row),
                    showsASheet, path = *picturePath](qmk::ImageWindow& shown, const qmk::CheckedPicture& picture) {
                       // A refusal is only logged; showStored still runs with the empty image and
                       // chooses what the window shows.
                       if (!picture.refusal.empty())
                           m_log("◆" + qmk::NamedPictureRefusal(path, picture.refusal) + "\r\n");
                       showStored(shown, picture.image, markFile, rowId, showsASheet);
                   });
}

// Closing the window gives its picture up.
void SheetAnalysisWindow::GiveUpReading()
{
    if (Reading())
        qmk::ImageWindow::Destroy(m_name);
}

void SheetAnalysisWindow::showStored(qmk::ImageWindow& window, const cv::Mat& picture,
                                     const std::optional<std::filesystem::path>& markFile, int rowId,
                                     bool showedASheet)
{
    if (picture.empty()) {
        // No sheet was shown before this read, so the window opened just for it is closed.
        if (!showedASheet) {
            qmk::ImageWindow::Destroy(m_name);
            return;
        }
        // Redraws the earlier sheet's canvas; m_marks and m_rowId are left as they were, so clicks
        // keep working on that earlier sheet.
        window.Show(m_canvas);
        listenToClicks(window);
        return;
    }
    // When there is no mark file or it cannot be read, m_rowId becomes empty, and Click then
    // returns early: the picture is shown but clicks change nothing.
    std::optional<qmk::CorrectionMarks> marks = markFile ? qmk::ReadMarkFile(*markFile) : std::nullopt;
    m_marks = marks ? std::move(*marks) : qmk::CorrectionMarks{};
    m_rowId = marks ? std::optional<int>(rowId) : std::nullopt;
    // Cloned so that corrections and toggles draw on this window's copy and never on the picture
    // that was read.
    m_canvas = picture.clone();
    // The sheet starts from its row as it stands: corrections made since grading are in the row only.
    if (const std::optional<int> row = m_results.rowWithId(rowId); row && marks)
        qmk::ApplySavedCorrections(m_marks, m_canvas, kClearedOutline, m_app, m_results.answerCells(*row));
    window.Show(m_canvas);
    listenToClicks(window);
}

void SheetAnalysisWindow::ShowGraded(const cv::Mat& picture, std::span<const MarkPoint, kMarkTableSize> markTable,
                                     int row, bool resizable, bool clickable)
{
    // A stored picture still being read is dropped, so the window settles on this graded picture.
    m_reading.drop();
    qmk::ImageWindow* window = qmk::ImageWindow::Create(
        m_name, resizable ? qmk::ImageWindow::Sizing::Resizable : qmk::ImageWindow::Sizing::FitPicture, &m_owner,
        m_keepClear);
    // The window shows the caller's picture; when clickable, m_canvas is a separate clone, and the
    // first click redraws the window from that clone.
    window->Show(picture);
    window->Raise();
    if (!clickable) {
        window->SetMouseCallback(nullptr);
        // Clearing m_rowId makes even a direct Click call find no row; m_canvas and m_marks are
        // left over from before.
        m_rowId.reset();
        return;
    }
    m_canvas = picture.clone();
    m_marks = qmk::MarksOfTable(markTable);
    m_rowId = m_results.rowId(row);
    listenToClicks(*window);
}

void SheetAnalysisWindow::listenToClicks(qmk::ImageWindow& window)
{
    window.SetMouseCallback([this](qmk::ImageWindow::MouseEvent event, int x, int y) {
        // Only left-button presses count, and an unset gate lets every one through.
        if (event == qmk::ImageWindow::MouseEvent::LeftDown && (!m_clicksAllowed || m_clicksAllowed()))
            Click(x, y);
    });
}

void SheetAnalysisWindow::Click(int x, int y)
{
    // The click position is stored on the app before any check, so it is updated even when the
    // click misses every cell.
    m_app.m_nClickX = x;
    m_app.m_nClickY = y;
    const std::optional<int> row = m_rowId ? m_results.rowWithId(*m_rowId) : std::nullopt;
    const std::optional<int> cell = qmk::HitMarkCell(m_marks, x, y);
    // There is no row when the marks were unreadable, the window is not clickable, or the row has
    // been deleted; there is no cell when the click hits no mark.
    if (!row || !cell)
        return;
    qmk::ToggleMarkCell(m_marks[*cell], m_canvas, kClearedOutline);
    // If the window has been closed in the meantime, the marks and the score still change, but
    // nothing is redrawn.
    if (qmk::ImageWindow* window = qmk::ImageWindow::Find(m_name))
        window->Show(m_canvas);
    // The score is recomputed from all the marks after the toggle, and the row's current index,
    // found by its id, is what m_rowChanged receives.
    m_results.placeScore(*row, qmk::ScoreMarks(m_app, m_marks));
    m_rowChanged(*row);
}
