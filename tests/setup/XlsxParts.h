// Workbooks written part by part, for the reader tests that need parts no writer would produce.
#pragma once

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fixtures {

// The parts of an archive by name, for workbooks no writer would produce.
using Parts = std::map<std::string, std::string>;

inline void WriteZip(const std::filesystem::path& path, const Parts& parts)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

inline const std::string kWorkbookXml =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)";
inline const std::string kRelsXml =
    R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://x/styles" Target="styles.xml"/></Relationships>)";
inline const std::string kSheetPart = "xl/worksheets/sheet1.xml";
inline const std::string kStringsPart = "xl/sharedStrings.xml";
inline const std::string kStylesPart = "xl/styles.xml";

// A workbook whose first sheet has the shared string "only" in A1, with the parts given in place of
// its own.
inline Parts Workbook(const Parts& changed)
{
    Parts parts{{"xl/workbook.xml", kWorkbookXml},
                {"xl/_rels/workbook.xml.rels", kRelsXml},
                {kStringsPart, "<sst><si><t>only</t></si></sst>"},
                {kStylesPart, "<styleSheet/>"},
                {kSheetPart,
                 R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)"}};
    for (const auto& [name, content] : changed)
        parts[name] = content;
    return parts;
}

inline std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

inline std::string StringsPart(const std::string& items) { return "<sst>" + items + "</sst>"; }
inline std::string SheetPart(const std::string& rows) { return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"; }

// The workbook with `filler` inside the root of each of its five parts.
inline Parts FilledWorkbook(const std::string& filler)
{
    Parts parts = Workbook({{kStylesPart, "<styleSheet></styleSheet>"}});
    for (auto& [name, xml] : parts)
        xml.insert(xml.find('>') + 1, filler);
    return parts;
}

} // namespace fixtures
