// Dialog field validation: integers, ranges, text lengths in GBK bytes, and the typing limit.
#include "DataExchange.h"
#include "MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the dialog field validator DataExchange against a QLineEdit owned by a parent widget,
// with ScopedMessageRecorder capturing each message box instead of showing it. Every integer case
// runs twice: once through the form that returns an optional value, and once through the form that
// writes into a member and returns whether the reading was valid. The text tests count length in
// GBK bytes, where each of these Chinese characters takes two bytes. LimitGbkBytes limits what is
// typed or inserted into the field, while setText from the program is still taken whole.
TEST(DataExchangeTest, IntegerAndRangeReadingsAndTheirMessages)
{
    // One row per input; " 12 " shows that surrounding spaces are trimmed before 12 is checked
    // against 1..15, and "99999999999" shows that a number too large for int is treated as no
    // integer at all.
    struct Case {
        const char* text;
        std::optional<int> value; // nothing when the reading fails
        const char* message;      // "" when none is shown
        int memberAfter;          // the member form starts from 7
    };
    const Case cases[] = {
        {" 12 ", 12, "", 12},
        {"-3", std::nullopt, "请填入一个在1和15之间的整数。", -3}, // out of range: stored, then reported
        {"16", std::nullopt, "请填入一个在1和15之间的整数。", 16},
        {"", std::nullopt, "请键入一个整数。", 7},                 // no integer: member unchanged
        {"4x", std::nullopt, "请键入一个整数。", 7},
        {"99999999999", std::nullopt, "请键入一个整数。", 7},
    };
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        edit->setText(QString::fromUtf8(c.text));
        {
            // The inner scope ends this recorder before the second recorder below starts, so each
            // one sees only the messages from its own call.
            qmk::ScopedMessageRecorder recorder;
            EXPECT_EQ(DataExchange(&dialog).integerInRange(edit, 1, 15), c.value);
            EXPECT_EQ(recorder.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
            // After a refusal the whole text is selected, so the user can type over it.
            if (*c.message) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
        }
        qmk::ScopedMessageRecorder recorder;
        int member = 7;
        // Starting from 7 separates the cases: for "-3" and "16" the value is stored yet false is
        // returned, while for a failed parse the member keeps 7.
        EXPECT_EQ(DataExchange(&dialog).integerInRange(edit, 1, 15, member), c.value.has_value());
        EXPECT_EQ(member, c.memberAfter);
    }
    edit->setText(QStringLiteral("-40"));
    qmk::ScopedMessageRecorder recorder;
    // integer() has no range, so -40 passes without a message.
    EXPECT_EQ(DataExchange(&dialog).integer(edit), -40);
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST(DataExchangeTest, TextLengthCountsGbkBytes)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    edit->setText(QStringLiteral("初一初二初三"));
    qmk::ScopedMessageRecorder recorder;
    // Six characters at two GBK bytes each make exactly 12 bytes, which meets the limit; the extra
    // "a" makes 13 and is refused.
    EXPECT_EQ(DataExchange(&dialog).text(edit, 12), std::optional<std::string>("初一初二初三"));
    edit->setText(QStringLiteral("初一初二初三a"));
    EXPECT_EQ(DataExchange(&dialog).text(edit, 12), std::nullopt);
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("请填入不多于12个的字符。")});
}

TEST(DataExchangeTest, TypingStopsAtTheByteLimitButProgramTextStaysWhole)
{
    QLineEdit edit;
    // With a limit of 5 bytes: 初 and 一 reach 4 bytes, the second 初 would make 6 and is dropped,
    // "a" makes 5, and "b" would make 6 and is dropped.
    LimitGbkBytes(&edit, 5);
    for (const QString& typed : {QStringLiteral("初"), QStringLiteral("一"), QStringLiteral("初"), QStringLiteral("a"),
                                 QStringLiteral("b")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(&edit, &key);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("初一a"));
    edit.clear();
    // Four characters are 8 bytes, over the 5-byte limit, so insert() adds none of them rather
    // than a part.
    edit.insert(QStringLiteral("初一初二")); // a paste that does not fit is refused whole
    EXPECT_TRUE(edit.text().isEmpty());
    // setText is not held to the limit, so all 8 bytes stay.
    edit.setText(QStringLiteral("初一初二"));
    EXPECT_EQ(edit.text(), QStringLiteral("初一初二"));
}

} // namespace
