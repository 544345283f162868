// Records of CSV text: fields with their quotes read as spreadsheet programs write them, line ends of every
// kind, and as many fields kept as the caller asks.
#include "TextRecords.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

struct Record {
    Fields fields;
    std::size_t count;
    int line;
};

std::vector<Record> Records(std::string_view text, std::size_t keptFields = 26)
{
    std::vector<Record> records;
    qmk::TextRecordReader reader(text, ',', keptFields);
    while (const qmk::TextRecord* record = reader.next())
        records.push_back({record->fields, record->count, record->line});
    return records;
}

TEST(TextRecordReader, ReadsQuotedFieldsAndNumbersTheLinesEachStartsOn)
{
    const struct {
        std::string text;
        std::vector<Record> records;
    } cases[] = {
        {"a,b\r\n\r\nc", {{{"a", "b"}, 2, 1}, {{""}, 1, 2}, {{"c"}, 1, 3}}},
        {"\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{{"a,b", "say \"hi\"", ""}, 3, 1}}},
        {"\"two\r\nlines\",x\r\ny", {{{"two\nlines", "x"}, 2, 1}, {{"y"}, 1, 3}}},
        // A quote that does not open the field is a character; text after a closing quote belongs to it.
        {"a\"b,\"c\"d, \"e\"", {{{"a\"b", "cd", " \"e\""}, 3, 1}}},
        {"a,b,", {{{"a", "b", ""}, 3, 1}}},
        // CR alone ends a line as "CSV (Macintosh)" saves; CRs before an LF go with it.
        {"a,b\rc,d\r", {{{"a", "b"}, 2, 1}, {{"c", "d"}, 2, 2}}},
        {"a\r\rb", {{{"a"}, 1, 1}, {{""}, 1, 2}, {{"b"}, 1, 3}}},
        {"a\r\r\nb\n\rc", {{{"a"}, 1, 1}, {{"b"}, 1, 2}, {{""}, 1, 3}, {{"c"}, 1, 4}}},
        {"\"two\rlines\r\r\nand\",x\ry", {{{"two\nlines\nand", "x"}, 2, 1}, {{"y"}, 1, 4}}},
        {"\"x\r\",y\r", {{{"x\n", "y"}, 2, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<Record> records = Records(c.text);
        ASSERT_EQ(records.size(), c.records.size()) << c.text;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fields, c.records[i].fields) << c.text;
            EXPECT_EQ(records[i].count, c.records[i].count) << c.text;
            EXPECT_EQ(records[i].line, c.records[i].line) << c.text;
        }
    }
}

TEST(TextRecordReader, KeepsTheFirstFieldsCountsAllAndTellsAnOpenQuote)
{
    const std::string text = "a,b\n" + std::string(1000, ',') + "\"x";
    qmk::TextRecordReader reader(text, ',', 26);
    EXPECT_FALSE(reader.next()->quoteLeftOpen);
    const qmk::TextRecord* record = reader.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fields.size(), 26u);
    EXPECT_EQ(record->count, 1001u);
    EXPECT_EQ(record->line, 2);
    EXPECT_TRUE(record->quoteLeftOpen);
    EXPECT_FALSE(reader.next());
}

TEST(TextRecordReader, KeepsAsManyFieldsAsTheCallerAsks)
{
    std::string line = "0";
    for (int field = 1; field < 300; ++field)
        line += "," + std::to_string(field);
    for (const std::size_t kept : {std::size_t{1}, std::size_t{3}, std::size_t{256}, std::size_t{1000}}) {
        const std::vector<Record> records = Records(line + "\r\n" + line, kept);
        ASSERT_EQ(records.size(), 2u);
        for (const Record& record : records) {
            ASSERT_EQ(record.fields.size(), std::min<std::size_t>(kept, 300));
            EXPECT_EQ(record.fields.back(), std::to_string(record.fields.size() - 1));
            EXPECT_EQ(record.count, 300u);
        }
    }
}

// Fields beyond the kept ones are counted, not kept: a million separators, or a million lone CRs, cost
// the reader no more room than one record of the kept fields.
TEST(TextRecordReader, AMillionSeparatorsOrLineEndsCostNoMoreThanTheirBytes)
{
    const std::string separators(1'000'000, ',');
    qmk::TextRecordReader wide(separators, ',', 256);
    const qmk::TextRecord* record = wide.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count, 1'000'001u);
    EXPECT_EQ(record->fields.size(), 256u);
    EXPECT_LE(record->fields.capacity(), 1024u);
    EXPECT_FALSE(wide.next());

    const std::string crs(1'000'000, '\r');
    qmk::TextRecordReader tall(crs, ',', 256);
    int records = 0;
    int lastLine = 0;
    while (const qmk::TextRecord* empty = tall.next()) {
        ++records;
        lastLine = empty->line;
        EXPECT_TRUE(empty->blank);
    }
    EXPECT_EQ(records, 1'000'000);
    EXPECT_EQ(lastLine, 1'000'000);
}

} // namespace

// A field written as RecordField writes it reads back as it was, and RecordFieldBytes tells its length.
TEST(RecordField, ReadsBackAsItWasAndIsMeasuredUnmade)
{
    for (const std::string field : {"", "a", " a ", "a,b", "a\"b", "\"", "\"a\"", "two\nlines", "cr\r", "a\tb"}) {
        const std::string written = qmk::RecordField(field, ',');
        EXPECT_EQ(qmk::RecordFieldBytes(field, ','), written.size()) << field;
        const std::vector<Record> records = Records(written + ",");
        ASSERT_EQ(records.size(), 1u) << written;
        // A lone CR inside quotes is kept as a line end, LF.
        EXPECT_EQ(records[0].fields, (Fields{field == "cr\r" ? "cr\n" : field, ""})) << written;
    }
    EXPECT_EQ(qmk::RecordField("a\tb", '\t'), "\"a\tb\"");
    EXPECT_EQ(qmk::RecordFieldBytes("a\tb", '\t'), 5u);
}
