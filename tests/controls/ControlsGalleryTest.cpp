// Each shared control in an offscreen window, driven by real mouse, key and wheel events.
#include "ControlResizer.h"
#include "EditListCtrl.h"
#include "EventLoopTurns.h"
#include "ResultListCtrl.h"
#include "ScrollBarImageStatic.h"
#include "WindowStates.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Axis = ImageViewport::Axis;

// A picture whose colour tells where a pixel came from: blue grows with x, green with y.
cv::Mat gradientPicture(int width, int height)
{
    // Channels are stored blue, green, red, so the pixel at x 50, y 30 reads back as the colour
    // (200, 30, 50), and a grab tells which picture column and row were drawn.
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(x % 256), static_cast<uchar>(y % 256), 200);
    return picture;
}

// The event goes straight to the widget and is handled before the call returns; 120 is one whole
// notch and 60 is half of one.
void turnWheel(QWidget* widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Builds a style option from the bar's present state so the style places the arrow, track or thumb
// where it draws them; State_Horizontal is set as well, since styles read the direction from it.
QRect barPart(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void clickBar(QScrollBar* bar, QStyle::SubControl part)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, barPart(bar, part).center());
}

void clickHeader(QTableWidget* list, int column)
{
    QHeaderView* header = list->horizontalHeader();
    // The middle of the column's section, in the coordinates of the header's viewport, which is
    // where header clicks are taken.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickCell(QTableWidget* list, int row, int column)
{
    // visualRect gives the cell in viewport coordinates, so the click is sent to the viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, column)).center());
}

// One window with the picture view, the result list and the edit list, as the program's windows hold them.
class ControlsGallery : public testing::Test
{
protected:
    // Each control's object name is its id in decimal, the same numbers the resizing tests give
    // ControlResizer.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        view = new CScrollBarImageStatic(window.get());
        view->setObjectName("1297");
        view->setGeometry(10, 20, 320, 240);
        results = new CResultListCtrl(window.get());
        results->setObjectName("1013");
        results->setGeometry(340, 20, 150, 120);
        edits = new CEditListCtrl(window.get());
        edits->setObjectName("1312");
        edits->setGeometry(340, 150, 150, 120);
    }

    // Key and focus tests need the window to be active, so this waits until the window system says
    // it is.
    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(RunEventsUntil([&] { return IsActive(*window); }));
    }

    // The window is the parent of the three controls and owns them, so the raw pointers stay valid
    // until it is destroyed at teardown.
    std::unique_ptr<QWidget> window;
    CScrollBarImageStatic* view = nullptr;
    CResultListCtrl* results = nullptr;
    CEditListCtrl* edits = nullptr;
};

TEST_F(ControlsGallery, PictureViewDrawsTheVisiblePartFromTheTopLeft)
{
    showActive();
    view->SetImage(gradientPicture(1000, 800));
    view->ResetView();
    view->OnPaint();
    const QImage shown = view->grab().toImage();
    // Picture pixel (0, 0) is blue 0, green 0, red 200; drawing pixel (50, 30) shows picture
    // column 50, row 30, so nothing is scaled or shifted.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(50, 30), QColor(200, 30, 50));

    auto* bar = window->findChild<QScrollBar*>("10000");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(window->findChild<QScrollBar*>("10001"), nullptr);
    // The horizontal bar lies along the bottom 20 pixels of the 320 x 240 view and spans 300,
    // leaving the corner to the vertical bar; its maximum is the picture width less that drawing
    // width, 700.
    EXPECT_EQ(bar->geometry(), QRect(0, 220, 300, 20));
    EXPECT_EQ(bar->maximum(), 1000 - 300);

    clickBar(bar, QStyle::SC_ScrollBarAddLine);
    clickBar(bar, QStyle::SC_ScrollBarAddLine);
    // Each line step moves both the bar and the region by one pixel, so after two steps the
    // drawing starts at picture column 2 and pixel (0, 0) reads blue 2.
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(view->Viewport().region().x, 2);
    EXPECT_EQ(view->grab().toImage().pixelColor(0, 0), QColor(200, 0, 2));
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(view->Viewport().region().x, 2); // the end key moves the bar only
}

TEST_F(ControlsGallery, PictureViewZoomsOnTheWheelOnlyWithFocus)
{
    showActive();
    view->SetImage(gradientPicture(1000, 800));
    view->ResetView();
    view->OnPaint();
    QSignalSpy changed(view, &CScrollBarImageStatic::imageViewChanged);

    // Without focus, the wheel neither zooms nor signals.
    turnWheel(view, 120);
    EXPECT_EQ(view->Viewport().zoom(), 1.0f);
    EXPECT_EQ(changed.count(), 0);

    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    turnWheel(view, 120);
    // One notch zooms by 1.2 and signals once; drawing pixel 3 lies at 3 / 1.2 = 2.5 in the
    // picture, which shows column 2.
    EXPECT_FLOAT_EQ(view->Viewport().zoom(), 1.2f);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view->grab().toImage().pixelColor(3, 0), QColor(200, 0, 2)); // picture column 2 at 1.2x

    turnWheel(view, -60); // half a notch waits for the other half
    EXPECT_FLOAT_EQ(view->Viewport().zoom(), 1.2f);
    turnWheel(view, -60);
    EXPECT_EQ(view->Viewport().zoom(), 1.0f);
    // The signal counts zoom changes, not wheel events: the two halves make one change, so there
    // are two in all.
    EXPECT_EQ(changed.count(), 2);
}

// With no picture set, even a focused view ignores the wheel.
TEST_F(ControlsGallery, PictureViewWheelBeforeAnyPictureDoesNothing)
{
    showActive();
    view->setFocus();
    QSignalSpy changed(view, &CScrollBarImageStatic::imageViewChanged);
    turnWheel(view, 120);
    EXPECT_EQ(view->Viewport().zoom(), 1.0f);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ControlsGallery, PictureViewThumbDragMovesThumbFirstAndRegionAfter)
{
    showActive();
    view->SetImage(gradientPicture(4000, 800));
    view->ResetView();
    view->OnPaint();
    auto* bar = window->findChild<QScrollBar*>("10000");
    const QPoint grip = barPart(bar, QStyle::SC_ScrollBarSlider).center();

    // The press and the moves go to the bar itself. The first tracking step moves only the thumb;
    // each later step moves the region by as much as the thumb moved, so the region trails the
    // thumb by the first step until the release sets it to the bar's value.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(bar, grip + QPoint(20, 0));
    const int firstStep = bar->value();
    EXPECT_GT(firstStep, 0);
    EXPECT_EQ(view->Viewport().region().x, 0);

    QTest::mouseMove(bar, grip + QPoint(40, 0));
    const int secondStep = bar->value();
    EXPECT_GT(secondStep, firstStep);
    EXPECT_EQ(view->Viewport().region().x, secondStep - firstStep);

    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 0));
    EXPECT_EQ(view->Viewport().region().x, bar->value());
}

TEST_F(ControlsGallery, PictureViewResetShowsANewPictureFromItsStart)
{
    showActive();
    view->SetImage(gradientPicture(1000, 800));
    view->ResetView();
    view->OnPaint();
    view->setFocus();
    turnWheel(view, 120);
    clickBar(window->findChild<QScrollBar*>("10001"), QStyle::SC_ScrollBarAddPage);
    ASSERT_GT(view->Viewport().region().y, 0);

    view->SetImage(gradientPicture(200, 100));
    view->ResetView();
    view->OnPaint();
    EXPECT_EQ(view->Viewport().zoom(), 1.0f);
    EXPECT_EQ(view->Viewport().imageSize(), cv::Size(200, 100));
    EXPECT_EQ(window->findChild<QScrollBar*>("10001")->value(), 0);
    const QImage shown = view->grab().toImage();
    // (199, 99) is the new picture's last pixel, blue 199 and green 99; column 200 is past its end
    // and must not show what the old 1000-wide picture had there.
    EXPECT_EQ(shown.pixelColor(199, 99), QColor(200, 99, 199));
    EXPECT_NE(shown.pixelColor(200, 99), QColor(200, 99, 200)); // nothing drawn past the picture
}

// Columns 序号, 考号, 姓名, 班级, 分数 as the camera window's list: whole numbers, names, real scores.
class ResultListSort : public ControlsGallery
{
protected:
    // Exam numbers sort as integers, so "0102" counts as 102; the name column has no key.
    void SetUp() override
    {
        ControlsGallery::SetUp();
        results->setColumnCount(5);
        results->setHorizontalHeaderLabels({"序号", "考号", "姓名", "班级", "分数"});
        const char* rows[][5] = {
            {"1", "0102", "张三", "2", "85.5"},
            {"2", "98", "李四", "10", "9.5"},
            {"3", "101", "王五", "2", "100"},
        };
        results->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column)
                results->SetItemText(row, column, QString::fromUtf8(rows[row][column]));
        results->SetSortKeys({SortKey::Integer, SortKey::Integer, SortKey::None, SortKey::Integer, SortKey::Real});
    }

    QStringList names() const
    {
        QStringList column;
        for (int row = 0; row < results->rowCount(); ++row)
            column << results->GetItemText(row, 2);
        return column;
    }
};

TEST_F(ResultListSort, StartsWithNoColumnAscending)
{
    EXPECT_EQ(results->m_sort.column, -1);
    EXPECT_TRUE(results->m_sort.ascending);
}

TEST_F(ResultListSort, HeaderClicksSortByEachColumnsTypeAndToggle)
{
    showActive();
    struct Click
    {
        int column;
        QStringList names;
    } clicks[] = {
        {1, {"李四", "王五", "张三"}},  // exam numbers by value: 98, 101, 0102
        {1, {"张三", "王五", "李四"}},  // the same column again: descending
        {4, {"李四", "张三", "王五"}},  // scores as real numbers: 9.5, 85.5, 100
        {3, {"张三", "王五", "李四"}},  // classes 2, 2, 10: equal rows keep their order
        {2, {"张三", "王五", "李四"}},  // names do not sort
    };
    // Each click sorts the rows as the previous click left them, so the order of the table
    // matters: rows with equal classes keep the order the score sort gave them.
    for (const Click& click : clicks) {
        clickHeader(results, click.column);
        EXPECT_EQ(names(), click.names) << "column " << click.column;
        // The clicked column is recorded even when it has no sort key, as for names, and the rows
        // stay where they are.
        EXPECT_EQ(results->m_sort.column, click.column);
    }
}

TEST_F(ResultListSort, SortButtonsReverseEveryPressAndCarrySelection)
{
    showActive();
    clickCell(results, 2, 0); // 王五
    // The first press sorts by number descending, 3, 2, 1, and the second reverses to 1, 2, 3; the
    // selection and the current row follow 王五 to its new row.
    results->SortByButton(0);
    EXPECT_FALSE(results->m_sort.ascending);
    EXPECT_EQ(names(), (QStringList{"王五", "李四", "张三"}));
    results->SortByButton(0);
    EXPECT_EQ(names(), (QStringList{"张三", "李四", "王五"}));
    const QModelIndexList selected = results->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(results->GetItemText(selected.front().row(), 2), "王五");
    EXPECT_EQ(results->currentRow(), selected.front().row());
}

TEST_F(ResultListSort, ListWithoutSortKeysIgnoresHeaderClicks)
{
    showActive();
    // With no keys, a header click sorts nothing and records no column.
    results->SetSortKeys({});
    clickHeader(results, 1);
    EXPECT_EQ(results->m_sort.column, -1);
    EXPECT_EQ(names(), (QStringList{"张三", "李四", "王五"}));
}

class EditListEditing : public ControlsGallery
{
protected:
    void SetUp() override
    {
        ControlsGallery::SetUp();
        edits->setColumnCount(2);
        edits->setRowCount(2);
        for (int row = 0; row < 2; ++row) {
            edits->SetItemText(row, 0, QString::number(row + 1));
            edits->SetItemText(row, 1, "5");
        }
        edits->SetColumnEditable(1, true);
    }

    // The editor sits on the cell as its index widget; the result is null when none is open there.
    QLineEdit* editorOn(int row, int column) const
    {
        return qobject_cast<QLineEdit*>(edits->indexWidget(edits->model()->index(row, column)));
    }

    QLineEdit* openEditorOn(int row, int column)
    {
        clickCell(edits, row, column);
        QLineEdit* editor = editorOn(row, column);
        return editor && editor->hasFocus() ? editor : nullptr;
    }
};

TEST_F(EditListEditing, EnterCommitsAndEscapeCancels)
{
    showActive();
    struct Case
    {
        Qt::Key key;
        const char* expected;
    } cases[] = {{Qt::Key_Return, "8"}, {Qt::Key_Escape, "5"}};
    // Row 0 ends with Return and keeps "8"; row 1 ends with Escape and keeps "5"; either way the
    // editor goes away.
    for (int row = 0; row < 2; ++row) {
        QLineEdit* editor = openEditorOn(row, 1);
        ASSERT_NE(editor, nullptr) << "row " << row;
        // Selecting all makes the typed "8" replace the "5" rather than be added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "8");
        QTest::keyClick(editor, cases[row].key);
        QCoreApplication::processEvents(); // the editor hands its text over in a queued call
        EXPECT_EQ(edits->GetItemText(row, 1), cases[row].expected) << "row " << row;
        EXPECT_EQ(editorOn(row, 1), nullptr) << "row " << row;
    }
}

TEST_F(EditListEditing, LeavingTheEditorCommits)
{
    showActive();
    QLineEdit* editor = openEditorOn(0, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "3");
    // The click elsewhere takes the focus from the editor, which commits "3" without any key.
    clickCell(edits, 1, 0);
    EXPECT_EQ(edits->GetItemText(0, 1), "3");
}

TEST_F(EditListEditing, ClickOnAPlainColumnOnlySelectsTheRow)
{
    showActive();
    clickCell(edits, 1, 0);
    EXPECT_EQ(editorOn(1, 0), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    const QModelIndexList selected = edits->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 1);
    QTest::keyClick(edits, Qt::Key_F2); // no other way into an editor
    EXPECT_EQ(editorOn(1, 0), nullptr);
}

TEST_F(ControlsGallery, ResizedBackAndForthControlsReturnToTheirRectangles)
{
    // {1312, 80} gives the edit list 80 pixels of extra room below, matched by the extra bottom of
    // 80 used for editsScaled.
    auto* resizer = new ControlResizer(window.get(), {{1297}, {1013}, {1312, 80}});
    const QRect original = view->geometry();
    // A resize and a maximise before Arm leave every control where it is.
    QResizeEvent early(QSize(900, 700), window->size());
    QApplication::sendEvent(window.get(), &early);
    window->setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(view->geometry(), original); // not armed yet: nothing moves
    window->setWindowState(Qt::WindowNoState);
    // The window goes back to its starting size before arming, so the factors below come from 500
    // x 300 within its frame.
    window->resize(500, 300);

    resizer->Arm();
    // The test expects the maximised controls at their rectangles times the screen size over the
    // frame size, worked out here after arming.
    const ScaleFactors factors = scaleFactorsFor(window->screen()->geometry().size(), window->frameGeometry().size());
    const QRect viewScaled = scaleRect(original, factors);
    const QRect editsScaled = scaleRect(QRect(340, 150, 150, 120), factors, 80);
    showActive();

    for (int round = 0; round < 2; ++round) {
        window->setWindowState(Qt::WindowMaximized);
        EXPECT_EQ(view->geometry(), viewScaled) << "round " << round;
        EXPECT_EQ(edits->geometry(), editsScaled) << "round " << round;
        // A resize event whose old and new sizes are both the maximised size must not scale the
        // controls a second time.
        QResizeEvent extra(window->size(), window->size());
        QApplication::sendEvent(window.get(), &extra);
        EXPECT_EQ(view->geometry(), viewScaled) << "round " << round;

        window->setWindowState(Qt::WindowNoState);
        // Restoring puts every control back on its exact rectangle, not on a rectangle scaled down
        // again.
        EXPECT_EQ(view->geometry(), original) << "round " << round;
        EXPECT_EQ(results->geometry(), QRect(340, 20, 150, 120)) << "round " << round;
        EXPECT_EQ(edits->geometry(), QRect(340, 150, 150, 120)) << "round " << round;
    }
}

} // namespace

TEST_F(ControlsGallery, AWindowSmallerThanItsLayoutHasItsControlsScaledIntoIt)
{
    // Here the layout size 500 x 300 is given, so a smaller window shrinks the controls by window
    // over layout: 400 / 500 and 240 / 300 are both 0.8.
    auto* resizer = new ControlResizer(window.get(), {{1297}, {1013}, {1312}}, QSize(500, 300));
    window->resize(500, 300);
    const QRect original = edits->geometry();
    resizer->Arm();
    showActive();

    window->resize(400, 240); // a screen with less room than the layout
    EXPECT_EQ(edits->geometry(), scaleRect(original, ScaleFactors{0.8f, 0.8f}));
    EXPECT_LE(edits->geometry().right(), window->width());
    EXPECT_LE(edits->geometry().bottom(), window->height());

    // 640 / 500 and 480 / 300 would enlarge, so the factors are held at 1 and the edit list
    // returns to its drawn rectangle.
    window->resize(640, 480); // room enough: the layout as it was drawn
    EXPECT_EQ(edits->geometry(), original);
}
