#include "platform/StorableText.h"

#include <string_view>

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;
using platform::TextLines;

struct TextCase
{
    const char* name;
    TextLines lines;
    std::u16string_view text; // "|" marks a place in it
    std::u16string_view stored; // "|" marks where that place goes
};

class StorableText : public ::testing::TestWithParam<TextCase>
{
};

// Catches a control character the game import refuses left in a stored text of its kind, a line
// break or tab taken from a text of several lines, words run together or a blank left at an end, and
// a cursor that does not follow the text.
TEST_P(StorableText, KeepsWhatTheImportTakes)
{
    QString text = QString::fromStdU16String(std::u16string(GetParam().text));
    int pos = int(text.indexOf(u'|'));
    text.remove(u'|');
    QString stored = platform::storableText(text, GetParam().lines, &pos);
    stored.insert(pos, u'|');
    EXPECT_EQ(stored, QString::fromStdU16String(std::u16string(GetParam().stored)));
}

INSTANTIATE_TEST_SUITE_P(Table,
    StorableText,
    ::testing::Values(TextCase {"CellsOfARow", TextLines::One, u"Ann\tLee\r\n|"sv, u"Ann Lee|"sv},
        TextCase {"BlanksBesideGoWithIt", TextLines::One, u"Ann \t Lee|"sv, u"Ann Lee|"sv},
        TextCase {"AtTheStartDropped", TextLines::One, u"\x01 |Cubs"sv, u"|Cubs"sv},
        TextCase {"PlaceInsideGoesAfterTheBlank", TextLines::One, u"Ann\r|\nLee"sv, u"Ann |Lee"sv},
        TextCase {"NulAndC1", TextLines::One, u"A\0B\x9F|C"sv, u"A B |C"sv},
        TextCase {"Del", TextLines::One, u"A|\x7F"sv, u"A|"sv},
        TextCase {"BlanksWithoutControlKept", TextLines::One, u" Ann  Lee |"sv, u" Ann  Lee |"sv},
        TextCase {"LinesAndTabsKept", TextLines::Several, u"Ann\r\n\tLee\n|"sv, u"Ann\r\n\tLee\n|"sv},
        TextCase {"OthersOfSeveralLines", TextLines::Several, u"Rain\x0B\x0C delay|"sv, u"Rain delay|"sv},
        TextCase {"AtALineEndDropped", TextLines::Several, u"one \x1B\x7F\r\n|two"sv, u"one\r\n|two"sv},
        TextCase {"AtALineStartDropped", TextLines::Several, u"one\n\x01|\ttwo"sv, u"one\n|\ttwo"sv}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
