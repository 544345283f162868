// The .xlsx reader against workbooks made to take its time: markup that hides attributes or only looks
// like it holds some, parts that inflate past what the reader takes together.
#include "SpreadsheetReader.h"
#include "XlsxAttributeCount.h"
#include "XlsxParts.h"
#include "ZipBytes.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
namespace err = qmk::spreadsheet_error;

// A tag may have two attributes here. Each text is fed whole and one byte at a time: the count follows
// the markup across any cut.
TEST(XlsxAttributeCount, CountsTheAttributesOfTagsAlone)
{
    const std::pair<const char*, bool> cases[] = {
        {R"(<a x="1" y="2"/><b z='='/>)", true},
        {R"(<a x="1" y="2" z="3"/>)", false},
        {R"(<a x="=" y="=>="/>)", true},
        {R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><a/>)", true},
        {R"(<a><!-- x="1" y="2" z="3" --></a>)", true},
        {R"(<a><![CDATA[x="1" y="2" z="3" <b]]></a>)", true},
        {R"(<?pi x="1" y="2" z="3" < ?><a/>)", true},
        // What such markup holds does not hide the tags after it.
        {R"(<?pi it's ?><a x="1" y="2" z="3"/>)", false},
        {R"(<!-- it's ---><a x="1" y="2" z="3"/>)", false},
        {R"(<![CDATA[ it's ]]]><a x="1" y="2" z="3"/>)", false},
        {R"(<a><!-- <a x="1" y="2" z="3"/> --><b x="1" y="2" z="3"/></a>)", false},
        // Markup that only starts like a comment or CDATA section is a tag.
        {R"(<!-x="1" y="2" z="3">)", false},
        {R"(<![CDAT x="1" y="2" z="3">)", false},
        {R"(<!DOCTYPE a x="1" y="2" z="3">)", false},
    };
    for (const auto& [bytes, accepted] : cases) {
        EXPECT_EQ(qmk::XlsxAttributeCount(2).scan(bytes), accepted) << bytes;
        qmk::XlsxAttributeCount byBytes(2);
        bool scanned = true;
        for (const char c : std::string_view(bytes))
            scanned = scanned && byBytes.scan(std::string_view(&c, 1));
        EXPECT_EQ(scanned, accepted) << bytes << " fed byte by byte";
    }
}

// Comments, CDATA sections and processing instructions full of "=" are no attributes.
TEST(XlsxAttributeCount, AWorkbookWithMarkupFullOfEqualSignsReads)
{
    ScopedWorkDir dir;
    const std::string signs(200, '=');
    WriteZip("signs.xlsx",
             Workbook({{kStringsPart, "<?xml version=\"1.0\"?><sst><!--" + signs + "--><?pi " + signs
                                          + "?><si><t><![CDATA[" + signs + "]]></t></si></sst>"},
                       {kSheetPart, SheetPart("<!--" + signs + R"(--><row r="1"><c r="A1" t="s"><v>0</v></c></row>)")}}));
    qmk::SpreadsheetReader reader;
    ASSERT_TRUE(reader.open("signs.xlsx", 3)) << reader.error();
    EXPECT_EQ(reader.text(1, 0), signs);
}

// `megabytes` of 32 KB comments: markup the reader passes over quickly.
std::string Comments(std::size_t megabytes)
{
    return Repeated("<!--" + std::string((1u << 15) - 7, 'x') + "-->", megabytes * 32);
}

// The 64 MB of inflated parts the reader takes hold for all parts together, also for parts whose
// directory says they inflate to a kilobyte.
TEST(XlsxInflateBudget, AllPartsTogetherInflateTo64MegabytesAtMost)
{
    ScopedWorkDir dir;
    WriteZip("five.xlsx", FilledWorkbook(Comments(13)));
    WriteZip("understated.xlsx", Workbook({{kStringsPart, "<sst>" + Comments(40) + "<si><t>only</t></si></sst>"},
                                           {kSheetPart, SheetPart(Comments(30) + R"(<row r="1"><c t="s"><v>0</v></c></row>)")}}));
    zipbytes::Write("understated.xlsx", zipbytes::ClaimingSize(zipbytes::ClaimingSize(zipbytes::Read("understated.xlsx"),
                                                                                     kStringsPart, 1024),
                                                              kSheetPart, 1024));
    WriteZip("sixty.xlsx", Workbook({{kStringsPart, "<sst>" + Comments(30) + "<si><t>only</t></si></sst>"},
                                     {kSheetPart, SheetPart(Comments(30) + R"(<row r="1"><c t="s"><v>0</v></c></row>)")}}));
    const std::pair<const char*, bool> cases[] = {
        {"five.xlsx", false}, {"understated.xlsx", false}, {"sixty.xlsx", true}};
    for (const auto& [name, readable] : cases) {
        qmk::SpreadsheetReader reader;
        EXPECT_EQ(reader.open(name, 3), readable) << name;
        EXPECT_EQ(reader.error(), readable ? "" : err::kDamaged) << name;
        EXPECT_EQ(reader.text(1, 0), readable ? "only" : "") << name;
    }
}

} // namespace
