// The help pages window: the page each opener and button shows, pictures drawn, links kept in the window.
#include "EventLoopTurns.h"
#include "FaqDlg.h"
#include "HelpBrowser.h"
#include "ScopedWorkDir.h"
#include "ShellOpen.h"
#include "WindowStates.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test gets a fresh work directory holding a copy of the delivered help pages, plus a shell
// opener that only records what it was asked to open.
class FaqDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog reads pages from this copy: removing faq.mht here is enough to make that page
        // fail in MissingPageShowsAnErrorPage.
        std::filesystem::copy(std::filesystem::path(QMK_DELIVERED_DIR) / "htmls", dir.path() / "htmls");
        // SetShellOpener returns the opener it replaces. TearDown puts that one back so other
        // tests are unaffected. The recorder returns true, reporting success.
        m_previousOpener = qmk::SetShellOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override { qmk::SetShellOpener(m_previousOpener); }

    // Three things must agree: the dialog's page name, the browser's loaded path ending in that
    // name, and the page text containing the title. A page name set without loading that page
    // fails this check.
    static bool Shows(const CFaqDlg& dialog, const char* page, const char* title)
    {
        return dialog.page() == QLatin1String(page) && dialog.browser()->currentPage().endsWith(QLatin1String(page))
            && dialog.browser()->toPlainText().contains(QString::fromUtf8(title));
    }

    ScopedWorkDir dir;
    // Every path handed to the shell opener, in call order.
    QStringList opened;

private:
    qmk::ShellOpener m_previousOpener;
};

} // namespace

// With no page argument the dialog opens its default page. The second constructor argument picks
// the page instead.
TEST_F(FaqDlgTest, OpensOnTheDefaultOrTheOpenersPage)
{
    CFaqDlg fromMenu;
    EXPECT_EQ(fromMenu.objectName(), "IDD178");
    EXPECT_EQ(fromMenu.windowTitle(), QStringLiteral("常见问题"));
    EXPECT_TRUE(Shows(fromMenu, "attention.mht", "注意事项（重要）"));
    CFaqDlg fromImport(nullptr, QStringLiteral("student.mht"));
    EXPECT_TRUE(Shows(fromImport, "student.mht", "学生信息格式"));
}

// Buttons are found by object name and clicked in order. The last case leaves the default page
// showing, which the home-page click below must not change.
TEST_F(FaqDlgTest, EachButtonShowsItsPageAndTheHomePageOpensOutside)
{
    CFaqDlg dialog;
    const struct {
        const char* button;
        const char* page;
        const char* title;
    } cases[] = {
        {"1168", "student.mht", "学生信息格式"}, {"1169", "answer.mht", "Excel答案格式"},
        {"1170", "faq.mht", "常见问题"},         {"1007", "contact.mht", "联系方式"},
        {"1167", "attention.mht", "注意事项（重要）"},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(c.button), Qt::LeftButton);
        EXPECT_TRUE(Shows(dialog, c.page, c.title)) << c.button;
    }
    // This button hands the home address to the shell opener instead of loading it into the
    // browser.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1006"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://tavrin.example/")});
    EXPECT_TRUE(Shows(dialog, "attention.mht", "注意事项（重要）"));
}

TEST_F(FaqDlgTest, EmbeddedPictureIsDrawn)
{
    CFaqDlg dialog;
    dialog.show();
    // The dialog must be exposed before its viewport can be grabbed as drawn.
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(dialog); }));
    const QImage shot = dialog.browser()->viewport()->grab().toImage();
    int bannerPixels = 0; // the banner's blue, drawn nowhere else
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            bannerPixels += shot.pixelColor(x, y) == QColor(30, 90, 170);
    }
    // Requiring more than 5000 exact banner-colour pixels means the embedded picture was really
    // decoded and drawn. For example, a 100 x 50 area would give exactly 5000, which is not
    // enough.
    EXPECT_GT(bannerPixels, 5000);
}

TEST_F(FaqDlgTest, PageLinksStayInTheWindowAndOtherLinksDoNothing)
{
    CFaqDlg dialog;
    HelpBrowser* browser = dialog.browser();
    // A relative page link is resolved inside the htmls folder and loaded in the same browser.
    emit browser->anchorClicked(QUrl(QStringLiteral("answer.mht")));
    EXPECT_TRUE(browser->currentPage().endsWith(QLatin1String("htmls/answer.mht")));
    // Web, mail and in-page fragment links leave the loaded page unchanged. The empty opened list
    // below shows they weren't passed to the shell either.
    for (const char* link : {"https://tavrin.example/", "mailto:support@tavrin.example", "#q1"}) {
        emit browser->anchorClicked(QUrl(QString::fromUtf8(link)));
        EXPECT_TRUE(browser->currentPage().endsWith(QLatin1String("htmls/answer.mht"))) << link;
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FaqDlgTest, MissingPageShowsAnErrorPage)
{
    // Only the copy in the work directory is removed. After the error page, another button must
    // still load its page normally.
    std::filesystem::remove(dir.path() / "htmls" / "faq.mht");
    CFaqDlg dialog(nullptr, QStringLiteral("faq.mht"));
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("无法显示此页")));
    QTest::mouseClick(dialog.findChild<QPushButton*>("1168"), Qt::LeftButton);
    EXPECT_TRUE(Shows(dialog, "student.mht", "学生信息格式"));
}

TEST_F(FaqDlgTest, MaximizingStretchesThePageAreaAndRestoringReturnsIt)
{
    CFaqDlg dialog;
    dialog.show();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(dialog); }));
    QWidget* page = dialog.browser();
    QWidget* close = dialog.findChild<QPushButton*>("1");
    const QRect pageRect = page->geometry();
    const QRect closeRect = close->geometry();
    // Maximizing must widen the page area and move the close button right. Restoring must give
    // back the exact earlier geometry of both.
    dialog.setWindowState(Qt::WindowMaximized);
    EXPECT_GT(page->width(), pageRect.width());
    EXPECT_GT(close->x(), closeRect.x());
    dialog.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(page->geometry(), pageRect);
    EXPECT_EQ(close->geometry(), closeRect);
}
