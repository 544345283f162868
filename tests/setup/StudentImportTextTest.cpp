// Records of CSV files and pasted text: fields with their quotes read as spreadsheet programs write them.
#include "StudentImportText.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

struct Record {
    Fields fields;
    std::size_t count;
    int line;
};

// Reads the whole text with a comma separator, copying each record by value until next() returns
// null.
std::vector<Record> Records(std::string_view text)
{
    std::vector<Record> records;
    qmk::TextRecordReader reader(text, ',');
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
    };
    for (const auto& c : cases) {
        const std::vector<Record> records = Records(c.text);
        // Stopping here on a size mismatch keeps the loop below from indexing past the shorter of
        // the two vectors.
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
    qmk::TextRecordReader reader(text, ',');
    EXPECT_FALSE(reader.next()->quoteLeftOpen);
    const qmk::TextRecord* record = reader.next();
    ASSERT_TRUE(record);
    // Only kKeptFields fields are stored, while count still reports all 1001.
    EXPECT_EQ(record->fields.size(), qmk::TextRecordReader::kKeptFields);
    EXPECT_EQ(record->count, 1001u);
    EXPECT_EQ(record->line, 2);
    EXPECT_TRUE(record->quoteLeftOpen);
    // The open quote takes the rest of the text, so there is no third record.
    EXPECT_FALSE(reader.next());
}

} // namespace
