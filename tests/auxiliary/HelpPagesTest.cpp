// The delivered help pages: each one parses, shows its title, and every picture and page link resolves.
#include "MhtDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qmk;

// Checks the delivered folder itself, not a copy, so a broken page in the delivery fails here.
TEST(HelpPages, EveryPageHasItsTitlePicturesAndWorkingLinks)
{
    const std::filesystem::path folder = std::filesystem::path(QMK_DELIVERED_DIR) / "htmls";
    const struct {
        const char* file;
        const char* title;
    } pages[] = {
        {"attention.mht", "注意事项（重要）"}, {"student.mht", "学生信息格式"}, {"answer.mht", "Excel答案格式"},
        {"faq.mht", "常见问题"},               {"contact.mht", "联系方式"},
    };
    // The image pattern captures each src. The link pattern only matches hrefs ending in .mht that
    // contain no '#', so web links and fragments aren't checked.
    static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"#]+\\.mht)\""));
    for (const auto& page : pages) {
        const auto document = MhtDocument::load(folder / page.file);
        ASSERT_TRUE(document) << page.file;
        EXPECT_TRUE(document->html().contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(page.title))))
            << page.file;
        int pictures = 0;
        // Each picture's src must resolve to a resource packed in the document and begin with the
        // PNG signature. Each page needs at least one picture.
        for (const auto& match : image.globalMatch(document->html())) {
            const auto bytes = document->resource(QUrl(match.captured(1)));
            ASSERT_TRUE(bytes) << page.file << " " << match.captured(1).toStdString();
            EXPECT_TRUE(bytes->startsWith("\x89PNG")) << page.file;
            ++pictures;
        }
        EXPECT_GE(pictures, 1) << page.file;
        // Every linked page must exist as a file beside the linking page.
        for (const auto& match : link.globalMatch(document->html()))
            EXPECT_TRUE(std::filesystem::exists(folder / match.captured(1).toStdString())) << match.captured(1).toStdString();
    }
}
