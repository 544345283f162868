// The .xlsx reader against workbooks made to take its time: markup that hides attributes or only looks
// like it holds some, parts that inflate past what the reader takes together, zip directories beyond a
// workbook's.
#include "SpreadsheetReader.h"
#include "XlsxAttributeCount.h"
#include "XlsxParts.h"
#include "ZipBytes.h"

#include "CpuTime.h"
#include "SanitizerSlowdown.h"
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

// Five parts that each inflate to almost 64 MB of empty elements, which the XML reader takes seconds a
// part to walk: the workbook is refused within a second of processor time by what its parts inflate to,
// also where the directory says that each inflates to a kilobyte.
TEST(XlsxInflateBudget, PartsBeyondTheBudgetTogetherAreRefusedBeforeTheirXmlIsRead)
{
    ScopedWorkDir dir;
    WriteZip("five.xlsx", FilledWorkbook(Repeated("<a/>", (16 << 20) - 256)));
    std::string understated = zipbytes::Read("five.xlsx");
    for (const auto& [name, xml] : Workbook({}))
        understated = zipbytes::ClaimingSize(understated, name, 1024);
    zipbytes::Write("understated.xlsx", understated);
    for (const char* name : {"five.xlsx", "understated.xlsx"}) {
        const auto started = ThreadCpuTime();
        qmk::SpreadsheetReader reader;
        EXPECT_FALSE(reader.open(name, 3)) << name;
        EXPECT_LT(ThreadCpuTime() - started, std::chrono::seconds(1) * kSanitizerSlowdown) << name;
        EXPECT_EQ(reader.error(), err::kDamaged) << name;
    }
}

// The workbook with `entries` entries in all, the others empty.
Parts WorkbookOfEntries(std::size_t entries)
{
    Parts parts = Workbook({});
    for (std::size_t i = parts.size(); i < entries; ++i)
        parts["xl/media/" + std::to_string(i)] = "";
    return parts;
}

// libzip reads the whole directory on opening, once for every end record in the last 64 KB: a few
// megabytes of archive would keep it busy for an hour. A directory of more than 65,535 entries, or end
// records that together claim more, read as damaged; a workbook in zip64 form, or with a comment that
// holds bytes like an end record, reads as usual.
TEST(XlsxArchive, EndRecordsClaimNoMoreThanAWorkbooksDirectory)
{
    ScopedWorkDir dir;
    WriteZip("65535.xlsx", WorkbookOfEntries(65535));
    WriteZip("65536.xlsx", WorkbookOfEntries(65536));
    WriteZip("300.xlsx", WorkbookOfEntries(300));
    const std::string small = zipbytes::Read("300.xlsx");
    const std::size_t entries = zipbytes::Number(zipbytes::EndRecord(small), 10, 2);
    zipbytes::Write("repeated.xlsx", zipbytes::WithRepeatedEndRecord(small, 1000));
    zipbytes::Write("zip64.xlsx", zipbytes::AsZip64(small, entries));
    zipbytes::Write("claims.xlsx", zipbytes::AsZip64(small, std::uint64_t{1} << 40));
    zipbytes::Write("stray.xlsx", zipbytes::WithComment(small, "PK\x05\x06" + std::string(18, '\xFF')));
    const std::pair<const char*, bool> cases[] = {
        {"65535.xlsx", true},    {"65536.xlsx", false}, {"repeated.xlsx", false},
        {"zip64.xlsx", true},    {"claims.xlsx", false}, {"stray.xlsx", true},
    };
    for (const auto& [name, readable] : cases) {
        qmk::SpreadsheetReader reader;
        EXPECT_EQ(reader.open(name, 3), readable) << name;
        EXPECT_EQ(reader.error(), readable ? "" : err::kDamaged) << name;
        EXPECT_EQ(reader.text(1, 0), readable ? "only" : "") << name;
    }
}

} // namespace
