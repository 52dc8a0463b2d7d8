#include "exchange/RecordReader.h"

#include <gtest/gtest.h>

#include "platform/Numbers.h"

namespace {

// Catches a field lost or merged (a blank after a comma, a trailing comma, an encoded comma), a
// quote left in a field, a field decoded that should not be, or a title line read as a record.
TEST(RecordReader, CutsALineIntoTypedFields)
{
    const struct
    {
        const char* line;
        int type;
        QStringList fields;
    } cases[] = {
        {R"(1,"12","North","9","")", 1, {"1", "12", "North", "9", ""}},
        {R"(6,"41","3", "1", "2", "0")", 6, {"6", "41", "3", " 1", " 2", " 0"}},
        {R"(1,"12","North",)", 1, {"1", "12", "North", ""}},
        {R"(2,"7","Smith%2C Jr.","New+York","50%25")", 2, {"2", "7", "Smith, Jr.", "New York", "50%"}},
        {R"(3,"a%2cb")", 3, {"3", "a%2cb"}},
        {"*1 Leagues", 0, {"*1 Leagues"}},
        {"* 3,Player ID,Name", 0, {"* 3", "Player ID", "Name"}},
        {"", 0, {""}},
        {R"(4,"x""y")", 4, {"4", "xy"}},
    };

    for (const auto& c : cases) {
        const exchange::RecordLine r = exchange::readRecordLine(QString::fromLatin1(c.line));
        EXPECT_EQ(r.type, c.type) << c.line;
        EXPECT_EQ(r.fields, c.fields) << c.line;
        EXPECT_EQ(r.field(r.fieldCount() + 1), QString()) << c.line;
    }
    // A field written with a blank before its quote reads the same number.
    const auto inning = exchange::readRecordLine(QStringLiteral(R"(6,"41", "12")"));
    EXPECT_EQ(platform::val(inning.field(3)), 12.0);
}

// Catches a line end of another form taken into a line, an empty line invented after the last line
// end, a last line without its end lost, or the progress offsets counted wrongly.
TEST(RecordReader, SplitsAFileAtEveryLineEnd)
{
    const QByteArray file("a\r\nb\rc\n\r\nd");
    const auto lines = exchange::splitFileLines(file);
    ASSERT_EQ(lines.size(), 5u);
    const QByteArray texts[] = {"a", "b", "c", "", "d"};
    const qint64 ends[] = {3, 5, 7, 9, 10};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].number, int(i) + 1);
        EXPECT_EQ(lines[i].bytes, texts[i]);
        EXPECT_EQ(lines[i].end, ends[i]);
    }
    EXPECT_EQ(exchange::splitFileLines("x\r\n").size(), 1u);
    EXPECT_TRUE(exchange::splitFileLines(QByteArray()).empty());
}

} // namespace
