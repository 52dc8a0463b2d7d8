#include "scoring/PlayPanelAnswer.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace scoringtest {
namespace {

struct FielderTextCase
{
    const char* text;
    qint16 fielders;
    bool names; // what the play panel and the logged-play editor accept
};

void PrintTo(const FielderTextCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" with " << c.fielders << " fielders";
}

class FielderText : public ::testing::TestWithParam<FielderTextCase>
{
};

// Catches fielder text that names no fielder ("63", "abc", "0-0", a position the game does not
// play) getting through to a play that then credits no putout and no assist, and fielder text as
// the F keys and the board's fielders write it being refused.
TEST_P(FielderText, NamesPositionsOfTheGameJoinedByDashes)
{
    const FielderTextCase& c = GetParam();
    EXPECT_EQ(scoring::isFielderText(QString::fromLatin1(c.text), c.fielders), c.names);
}

INSTANTIATE_TEST_SUITE_P(Texts,
    FielderText,
    ::testing::Values(FielderTextCase {"", 9, true},
        FielderTextCase {"   ", 9, true},
        FielderTextCase {"8", 9, true},
        FielderTextCase {"6-3", 9, true},
        FielderTextCase {"6-4-3", 9, true},
        FielderTextCase {"1-2-3-4-5-6-7-8-9", 9, true},
        FielderTextCase {"10", 10, true},
        FielderTextCase {"10", 9, false},
        FielderTextCase {"63", 9, false},
        FielderTextCase {"abc", 9, false},
        FielderTextCase {"0-0", 9, false},
        FielderTextCase {"99-99", 10, false},
        FielderTextCase {"6-", 9, false},
        FielderTextCase {"-6", 9, false},
        FielderTextCase {"6--3", 9, false},
        FielderTextCase {"06", 9, false},
        FielderTextCase {"+6", 9, false},
        FielderTextCase {"6 -3", 9, false},
        FielderTextCase {"6x", 9, false}));

} // namespace
} // namespace scoringtest
