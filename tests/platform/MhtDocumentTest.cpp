// Parsing single-file web archives: charsets, transfer encodings, picture references and broken files.
#include "Gbk.h"
#include "MhtDocument.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

// Quoted-printable of every byte outside printable ASCII, with a soft break in the middle.
QByteArray QuotedPrintable(const std::string& bytes)
{
    // Printable ASCII and space pass through unchanged; '=' and every other byte become '=' plus
    // two upper-case hex digits, so byte 10 becomes "=0A". A soft break "=\r\n" follows the byte
    // at index size/2.
    QByteArray out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += (byte >= 33 && byte <= 126 && byte != '=') || byte == ' '
            ? QByteArray(1, static_cast<char>(byte))
            : "=" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        if (i == bytes.size() / 2)
            out += "=\r\n";
    }
    return out;
}

const QByteArray kPicture = QByteArray("\x89PNG\r\n\x1a\n fake picture bytes", 28);

// Builds a two-part multipart/related archive with tab-folded headers. The page is GBK,
// quoted-printable, and located at student.htm; the picture is base64, with both a
// Content-Location and a Content-ID. pictureReference is placed in the page's img src.
QByteArray Archive(const QString& pictureReference = "images/logo.png")
{
    const std::string html = "<html><body><h1>学生信息格式</h1><img src=\"" + pictureReference.toStdString()
        + "\"></body></html>";
    return "From: <test>\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related;\r\n"
           "\ttype=\"text/html\";\r\n"
           "\tboundary=\"----=_Part_1\"\r\n"
           "\r\n"
           "This is a multi-part message in MIME format.\r\n"
           "\r\n"
           "------=_Part_1\r\n"
           "Content-Type: text/html;\r\n"
           "\tcharset=\"gb2312\"\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "Content-Location: http://help.example/pages/student.htm\r\n"
           "\r\n"
        + QuotedPrintable(ToGbk(html))
        + "\r\n"
          "------=_Part_1\r\n"
          "Content-Type: image/png\r\n"
          "Content-Transfer-Encoding: base64\r\n"
          "Content-Location: http://help.example/pages/images/logo.png\r\n"
          "Content-ID: <logo@help>\r\n"
          "\r\n"
        + kPicture.toBase64() + "\r\n------=_Part_1--\r\n";
}

} // namespace

TEST(MhtDocument, DecodesTheGbkPageAndFindsItsPicture)
{
    const auto document = MhtDocument::parse(Archive());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->html().contains(QStringLiteral("<h1>学生信息格式</h1>"))) << document->html().toStdString();
    EXPECT_EQ(document->baseUrl(), QUrl("http://help.example/pages/student.htm"));
    // A relative reference resolves against the page's location to pages/images/logo.png. A cid:
    // reference matches the Content-ID without its angle brackets.
    for (const char* reference : {"images/logo.png", "http://help.example/pages/images/logo.png", "cid:logo@help"})
        EXPECT_EQ(document->resource(QUrl(reference)), kPicture) << reference;
    // "logo.png" resolves to pages/logo.png, which no part has.
    for (const char* reference : {"logo.png", "cid:other@help", "images/other.png"})
        EXPECT_FALSE(document->resource(QUrl(reference))) << reference;
}

// A message that is not multipart is a page by itself, decoded with its own charset.
TEST(MhtDocument, PlainHtmlMessageIsAPageAlone)
{
    const QByteArray message = "Content-Type: text/html; charset=utf-8\r\n\r\n<p>常见问题</p>";
    const auto document = MhtDocument::parse(message);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->html(), QStringLiteral("<p>常见问题</p>"));
}

TEST(MhtDocument, BrokenArchivesAreRefused)
{
    const QByteArray whole = Archive();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut before the closing boundary", whole.left(whole.size() - 30)},
        {"cut inside the headers", whole.left(40)},
        {"multipart without boundary", "Content-Type: multipart/related\r\n\r\n--x\r\n\r\n<p>a</p>\r\n--x--\r\n"},
        {"no page among the parts",
         "Content-Type: multipart/related; boundary=x\r\n\r\n--x\r\nContent-Type: image/png\r\n\r\nab\r\n--x--\r\n"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(MhtDocument::parse(c.bytes)) << c.name;

    // load reads the archive from a file: a missing file gives no document, while the same bytes
    // written to disk parse.
    ScopedWorkDir dir;
    EXPECT_FALSE(MhtDocument::load(dir.path() / "missing.mht"));
    dir.write("student.mht", whole.toStdString());
    EXPECT_TRUE(MhtDocument::load(dir.path() / "student.mht"));
}
