// Save names: the extension appended only when missing, and the replacement question about the real file.
#include "FileDialogs.h"
#include "MessageBox.h"
#include "SaveTarget.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

using namespace qmk;

// Each case checks the extension without regard to case and only at the end of the name: "r.xls"
// still gains ".xlsx", while "x.csv.csv" is kept whole rather than trimmed.
TEST(SaveTarget, TheExtensionIsAppendedOnlyWhenTheNameLacksIt)
{
    struct Case {
        const char* chosen;
        const char* extension;
        const char* saved;
    };
    const Case cases[] = {
        {"r", ".xlsx", "r.xlsx"},
        {"r.XLSX", ".xlsx", "r.XLSX"},
        {"r.xls", ".xlsx", "r.xls.xlsx"},
        {"x.csv", ".csv", "x.csv"},
        {"x.csv.csv", ".csv", "x.csv.csv"},
        {"模板", ".tpl", "模板.tpl"},
        {"a.Tpl", ".tpl", "a.Tpl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithExtension(QString::fromUtf8(c.chosen), QString::fromUtf8(c.extension)), QString::fromUtf8(c.saved))
            << c.chosen;
}

TEST(SaveTarget, AnExistingTargetIsReplacedOnlyWhenTheUserAgrees)
{
    ScopedWorkDir dir;
    dir.write("report.xlsx", "old");
    // The chosen name lacks ".xlsx", so only the name with the extension appended points at the
    // existing report.xlsx; the question must come from that appended target.
    const QString chosen = QString::fromStdString((dir.path() / "report").string());
    const QString target = chosen + QStringLiteral(".xlsx");

    {
        ScopedFileDialogRecorder files({chosen});
        // Answering No to the replacement question must leave the result empty, so nothing is
        // overwritten.
        ScopedMessageRecorder messages({MsgResult::No});
        EXPECT_TRUE(ChooseSaveTarget(nullptr, QStringLiteral("成绩报表"), QStringLiteral("Excel文件(*.xlsx)"),
                                     QStringLiteral(".xlsx"))
                        .isEmpty());
        ASSERT_EQ(messages.requests().size(), 1u);
        // The question names the file with its extension, "report.xlsx", not the bare "report" the
        // chooser returned.
        EXPECT_TRUE(messages.requests()[0].text.startsWith(QStringLiteral("report.xlsx ")));
        ASSERT_EQ(files.requests().size(), 1u);
        EXPECT_EQ(files.requests()[0].kind, FileDialogKind::Save);
        EXPECT_EQ(files.requests()[0].initialPath, QStringLiteral("成绩报表"));
    }
    {
        ScopedFileDialogRecorder files({chosen});
        ScopedMessageRecorder messages({MsgResult::Yes});
        // With Yes, the result is the appended target, not the name as chosen.
        EXPECT_EQ(ChooseSaveTarget(nullptr, {}, {}, QStringLiteral(".xlsx")), target);
    }
}

TEST(SaveTarget, ANewFileIsNotQuestionedAndACancelledChooserGivesNothing)
{
    ScopedWorkDir dir;
    // One message recorder spans both blocks, so the final check covers the new file and the
    // cancelled choice alike.
    ScopedMessageRecorder messages;
    {
        ScopedFileDialogRecorder files({QStringLiteral("fresh.csv")});
        EXPECT_EQ(ChooseSaveTarget(nullptr, {}, {}, QStringLiteral(".csv")), QStringLiteral("fresh.csv"));
    }
    {
        // With no answers queued, the chooser acts as one the user cancelled, and the result must
        // be empty.
        ScopedFileDialogRecorder files;
        EXPECT_TRUE(ChooseSaveTarget(nullptr, {}, {}, QStringLiteral(".csv")).isEmpty());
    }
    EXPECT_TRUE(messages.requests().empty());
}
