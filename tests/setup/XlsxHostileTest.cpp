// The .xlsx reader against workbooks made to take its time: markup that hides attributes or only looks
// like it holds some.
#include "SpreadsheetReader.h"
#include "XlsxAttributeCount.h"
#include "XlsxParts.h"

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

} // namespace
