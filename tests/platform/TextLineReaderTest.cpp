// Lines taken one at a time: each line end form, a last line without an end, and the lines' numbers.
#include "TextLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Taken {
    std::vector<std::string> lines;
    std::vector<int> numbers;
};

Taken TakeAll(std::string_view text)
{
    Taken taken;
    qmk::TextLineReader lines(text);
    // lineNumber is read after each next and gives the number of the line just taken.
    while (const std::optional<std::string_view> line = lines.next()) {
        taken.lines.emplace_back(*line);
        taken.numbers.push_back(lines.lineNumber());
    }
    return taken;
}

TEST(TextLineReader, TakesEachLineWithoutItsEndAndNumbersItFromOne)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n\n", {"", "", ""}},
        {"a\rb\r\n", {"a\rb"}},
    };
    // A final line end adds no empty line after it, and a CR not followed by LF stays inside the
    // line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Taken taken = TakeAll(c.text);
        EXPECT_EQ(taken.lines, c.lines);
        std::vector<int> numbers;
        for (int n = 1; n <= static_cast<int>(c.lines.size()); ++n)
            numbers.push_back(n);
        EXPECT_EQ(taken.numbers, numbers);
    }
    qmk::TextLineReader lines("x");
    // Before any line the number is 0; a next past the end leaves it at the last line's 1.
    EXPECT_EQ(lines.lineNumber(), 0);
    lines.next();
    EXPECT_FALSE(lines.next());
    EXPECT_EQ(lines.lineNumber(), 1);
}

} // namespace
