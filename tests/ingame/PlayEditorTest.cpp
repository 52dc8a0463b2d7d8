/*
 * Tests PlayEditor without a game: each case loads a LoggedPlay row, drives the editor through its
 * click and change handlers as a user would, presses OK and checks the codes, description and hit
 * and error changes it rebuilds. Other tests check which options load enables, how error position
 * text is checked against the global giSetupFielders, that every batter's reach to first in the
 * play-code dictionary survives an OK with no change, and which row kinds isEditablePlay refuses.
 * The ErrorText fixture puts giSetupFielders back after each case because every test here shares
 * that global.
 */
#include "ingame/PlayEditor.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "scoring/PlayCodeData.h"

namespace {

using ingame::LoggedPlay;
using ingame::PlayEditor;

// One case of the Reclassify suite. The name is also the gtest instance name, so it must stay a
// plain identifier with no blanks.
struct EditCase
{
    const char* name;
    LoggedPlay row;
    // Null means OK is pressed straight after load, which tests only how the editor rewrites a row
    // it was given unchanged.
    std::function<void(PlayEditor&)> choose; // what the user does before OK
    const char* codes;
    const char* desc;
    // Expected change to the hit count and to the error count: -1, 0 or +1.
    int hitChange;
    int errorChange;
};

// A batter's row starting from spot 2, the at-bat spot that game.move(2, 3, ...) uses in the
// fixture game. The 7 matches the "07" in the descriptions passed in, and to is the spot he ended
// on.
LoggedPlay batter(const char* codes, const char* desc, qint64 to)
{
    return LoggedPlay {1, QLatin1String(codes), QLatin1String(desc), 7, 2, to, QStringLiteral("101(201)")};
}

// A runner's row whose jersey 12 matches the "12" in its descriptions; from and to are the spots
// of his move.
LoggedPlay runner(const char* codes, const char* desc, qint64 from, qint64 to)
{
    return LoggedPlay {1, QLatin1String(codes), QLatin1String(desc), 12, from, to, QStringLiteral("104")};
}

class Reclassify : public ::testing::TestWithParam<EditCase>
{
};

// Catches a wrong rebuild of the codes or the description, or a hit or error change that does not
// follow the choice (the scoreboard and the Game row are moved by it).
TEST_P(Reclassify, RebuildsCodesDescriptionAndChanges)
{
    const EditCase& c = GetParam();
    PlayEditor editor;
    editor.load(c.row);
    // Choices are applied only after load, because load sets which options are enabled.
    if (c.choose) {
        c.choose(editor);
    }
    ASSERT_TRUE(editor.cmdOK_Click());
    // The jersey and leading blanks of the loaded description never appear in desc. For example, "
    // 07 Single->1 [6] " comes back as "Single->1 [6] ".
    const ingame::PlayEdit r = editor.result();
    EXPECT_EQ(r.codes, QLatin1String(c.codes));
    EXPECT_EQ(r.desc, QLatin1String(c.desc));
    EXPECT_EQ(r.hitChange, c.hitChange);
    EXPECT_EQ(r.errorChange, c.errorChange);
}

// The last argument names each instance after EditCase::name, so a failure shows which case broke.
INSTANTIATE_TEST_SUITE_P(Cases,
    Reclassify,
    ::testing::Values(EditCase {"SingleTurnedToNone",
                          batter("1.", "    07 Single->1 [6] ", 3),
                          [](PlayEditor& e) { e.optHit_Click(0); },
                          ".^",
                          "Base on error->1 [6] ",
                          -1,
                          0},
        EditCase {"FieldersChoice",
            batter("1.", "    07 Single->1 [6] ", 3),
            [](PlayEditor& e) {
                e.optHit_Click(0);
                e.optNonHit_Click(1);
            },
            ".$",
            "Fielders choice->1 [6] ",
            -1,
            0},
        EditCase {"ErrorBySix",
            batter("1.", "    07 Single->1 [6] ", 3),
            [](PlayEditor& e) {
                // Ticking Error and typing a position adds "E" to the codes and "<6>" to the
                // description, and counts one error without changing the hit.
                e.chkError_Click(true);
                e.txtError_Change(QStringLiteral("6"));
            },
            ".1E",
            "Single->1 [6] <6>",
            0,
            1},
        EditCase {"TwoErrorPositions",
            batter("1.", "    07 Single->1 ", 3),
            [](PlayEditor& e) {
                e.chkError_Click(true);
                e.txtError_Change(QStringLiteral("6-4"));
            },
            ".1E",
            "Single->1 <6-4>",
            0,
            1},
        EditCase {"ErrorTakenAway",
            batter("1.E", "    07 Single->1 [6] <6>", 3),
            [](PlayEditor& e) { e.chkError_Click(false); },
            ".1",
            "Single->1 [6] ",
            0,
            -1},
        EditCase {
            "HomeRunWithRbi", batter("4RI.", "    07 Home Run (RBI)", 6), nullptr, "R.4I", "Home Run (RBI)", 0, 0},
        EditCase {"DoubleToTripleKeepsFielders",
            batter("2.", "     07 Double->2 [8] ", 5),
            [](PlayEditor& e) { e.optHit_Click(3); },
            ".3",
            "Triple->2 [8] ",
            0,
            0},
        EditCase {"StrikeoutPassedBallGivenBackOnce",
            batter("KC.", "    07 Strike Out/PB->1 ", 3),
            nullptr,
            ".KC",
            "Strikeout/PB->1 ",
            0,
            0},
        EditCase {"UnearnedAndRbiPutBackInOrder",
            runner("RUIE", "    12 Run <4> (RBI) (Unearned)", 5, 6),
            nullptr,
            "REIU",
            "Run <4> (Unearned) (RBI)",
            0,
            0},
        EditCase {"StrikeoutOutKeepsItsLetters",
            batter("KCO.", "    07 Strike Out/PB [2] ", 0),
            nullptr,
            "KCO.",
            "Strike Out/PB [2] ",
            0,
            0},
        EditCase {"SingleWithPutoutKeepsItsHit",
            batter("1O.", "    07 Single (putout) [8-6] ", 0),
            nullptr,
            "1O.",
            "Single (putout) [8-6] ",
            0,
            0},
        EditCase {"LetteredJerseyDroppedOnce",
            LoggedPlay {1, QStringLiteral("F"), QStringLiteral("    A1 Advance->2 "), 0, 3, 4, QStringLiteral("104")},
            nullptr,
            "F",
            "Advance->2 ",
            0,
            0}),
    [](const auto& p) { return p.param.name; });

// Catches options or boxes enabled where the row cannot take them (a hit for a runner, RBI on a
// row without a run), which would let the user write impossible codes.
TEST(PlayEditorLoad, EnablesOnlyWhatTheRowCanTake)
{
    PlayEditor single;
    single.load(batter("1.", "    07 Single->1 [6] ", 3));
    // The row's hit is read from its codes: 1 for "1.".
    EXPECT_EQ(single.hit(), 1);
    EXPECT_TRUE(single.hitEnabled(0));
    EXPECT_TRUE(single.hitEnabled(1));
    // Which hit options are offered follows the row. This single ending on spot 3 offers only
    // options 0 and 1, while the home run below, ending on 6, offers all of them.
    EXPECT_FALSE(single.hitEnabled(2));
    EXPECT_FALSE(single.nonHitEnabled());
    // Reason is -1 while a hit is chosen and becomes 0 as soon as the hit is cleared.
    EXPECT_EQ(single.reason(), -1);
    EXPECT_EQ(single.txtDesc(), QStringLiteral("Single->1 [6] "));
    EXPECT_EQ(single.txtNo(), QStringLiteral("07"));
    single.optHit_Click(0);
    EXPECT_EQ(single.reason(), 0);
    EXPECT_TRUE(single.nonHitEnabled());

    PlayEditor homeRun;
    homeRun.load(batter("4RI.", "    07 Home Run (RBI)", 6));
    EXPECT_EQ(homeRun.hit(), 4);
    // "(RBI)" leaves the text box and is shown as the ticked RBI box instead.
    EXPECT_EQ(homeRun.txtDesc(), QStringLiteral("Home Run"));
    EXPECT_TRUE(homeRun.rbi().value);
    EXPECT_TRUE(homeRun.wellHit().enabled);
    EXPECT_TRUE(homeRun.clutch().enabled);
    for (int i = 0; i < PlayEditor::HIT_OPTIONS; ++i) {
        EXPECT_TRUE(homeRun.hitEnabled(i)) << i;
    }

    PlayEditor advance;
    advance.load(runner("F", "    12 Advance->2 ", 3, 4));
    // An advance with no run and no hit leaves every choice disabled, so OK can only write the row
    // back.
    EXPECT_FALSE(advance.fraHitEnabled());
    EXPECT_FALSE(advance.nonHitEnabled());
    EXPECT_FALSE(advance.rbi().enabled);
    EXPECT_FALSE(advance.unearned().enabled);
    EXPECT_FALSE(advance.wellHit().enabled);
    EXPECT_FALSE(advance.clutch().enabled);

    PlayEditor run;
    // A run row enables only RBI and Unearned, the two marks a run can carry.
    run.load(runner("R", "    12 Run ", 5, 6));
    EXPECT_TRUE(run.rbi().enabled);
    EXPECT_TRUE(run.unearned().enabled);
    EXPECT_FALSE(run.wellHit().enabled);
    EXPECT_FALSE(run.clutch().enabled);

    PlayEditor strikeout;
    strikeout.load(batter("KC.", "    07 Strike Out/PB->1 ", 3));
    // The strikeout with a passed ball loads as reason 2, and "Strike Out" is rewritten as
    // "Strikeout".
    EXPECT_EQ(strikeout.reason(), 2);
    EXPECT_EQ(strikeout.txtDesc(), QStringLiteral("Strikeout/PB->1 "));
}

// Catches an error position outside 1 to 10 (typed or left empty) getting through to the row, and
// the error box keeping text once Error is unticked.
TEST(PlayEditorError, RefusesPositionsOutsideOneToTen)
{
    PlayEditor e;
    e.load(batter("1.", "    07 Single->1 ", 3));
    e.chkError_Click(true);
    EXPECT_TRUE(e.txtErrorEnabled());
    // An empty position is refused, and while Error is ticked OK then fails and nothing is
    // accepted.
    EXPECT_FALSE(e.txtError_Change(QString()));
    EXPECT_FALSE(e.cmdOK_Click());
    EXPECT_FALSE(e.accepted());
    EXPECT_FALSE(e.txtError_Change(QStringLiteral("11")));
    // A trailing dash passes the change handler so the user can keep typing, but OK still refuses
    // it.
    EXPECT_TRUE(e.txtError_Change(QStringLiteral("6-"))); // still typing
    EXPECT_FALSE(e.cmdOK_Click());
    EXPECT_TRUE(e.txtError_Change(QStringLiteral("10")));
    // Unticking Error clears the box, so the "10" typed before is not written and the codes stay
    // ".1".
    e.chkError_Click(false);
    EXPECT_TRUE(e.txtError().isEmpty());
    EXPECT_FALSE(e.txtErrorEnabled());
    EXPECT_TRUE(e.cmdOK_Click());
    EXPECT_EQ(e.result().codes, QStringLiteral(".1"));
}

struct ErrorTextCase
{
    const char* typed;
    // The check reads this value from giSetupFielders, which the test sets before the editor is
    // built.
    qint16 setupFielders; // 0 any number
    bool accepted;
};

// gtest calls this to print a case in failure messages instead of dumping its raw bytes.
void PrintTo(const ErrorTextCase& c, std::ostream* os)
{
    *os << '"' << c.typed << "\" with setup fielders " << c.setupFielders;
}

class ErrorText : public ::testing::TestWithParam<ErrorTextCase>
{
protected:
    void TearDown() override
    {
        // giSetupFielders is global, so it is put back to 0 (any number of fielders) for whatever
        // test runs next.
        APPGLOB::giSetupFielders = 0;
    }
};

// Catches error text that names no fielder of the game ("6x", "63", a tenth fielder when nine
// play) stored on OK, and fielder text as the play panel takes it refused.
TEST_P(ErrorText, OkTakesPositionsOfTheGameJoinedByDashes)
{
    const ErrorTextCase& c = GetParam();
    APPGLOB::giSetupFielders = c.setupFielders;
    PlayEditor e;
    e.load(batter("1.", "    07 Single->1 ", 3));
    e.chkError_Click(true);
    e.txtError_Change(QLatin1String(c.typed));
    EXPECT_EQ(e.cmdOK_Click(), c.accepted);
    EXPECT_EQ(e.accepted(), c.accepted);
    if (c.accepted) {
        // An accepted text is stored exactly as typed, dashes included.
        EXPECT_EQ(e.result().errorPositions, QLatin1String(c.typed));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts,
    ErrorText,
    ::testing::Values(ErrorTextCase {"6", 9, true},
        ErrorTextCase {"6-4", 9, true},
        ErrorTextCase {"10", 0, true},
        ErrorTextCase {"10", 9, false},
        ErrorTextCase {"63", 9, false},
        ErrorTextCase {"6x", 9, false},
        ErrorTextCase {"6-4x", 0, false},
        ErrorTextCase {"0-0", 9, false}));

// Catches a batter's reach offered for the move to first that a no-change OK turns into another
// play (a letter lost or added), and a walk or intentional walk reaching the editor at all.
TEST(PlayEditorDictionary, EveryReachToFirstKeepsItsLettersUnchanged)
{
    const auto defs = scoring::playCodeDefs();
    int checked = 0;
    for (const scoring::PlayMoveDef& m : scoring::playMoveDefs()) {
        // Only moves from spot 2 to spot 3, the batter reaching first, are checked.
        if (m.fromSpot != 2 || m.toSpot != 3) {
            continue;
        }
        // playCodeIndex counts from 1, so it is one more than the index into defs.
        const scoring::PlayCodeDef& d = defs[size_t(m.playCodeIndex - 1)];
        LoggedPlay row = batter("", "", 3);
        // The row is built as the board writes a batter's reach: the code followed by ".", and the
        // jersey, description and "->1 [6] ".
        row.codes = QLatin1String(d.code) + u'.';
        row.desc = QStringLiteral("    07 ") + QLatin1String(d.description) + QStringLiteral("->1 [6] ");
        const QString codes = QLatin1String(d.code);
        // Walks ("W") and intentional walks ("Q") must be refused before the editor opens.
        if (codes.contains(u'W') || codes.contains(u'Q')) {
            EXPECT_FALSE(ingame::isEditablePlay(row.codes, row.desc)) << d.description;
            continue;
        }
        ASSERT_TRUE(ingame::isEditablePlay(row.codes, row.desc)) << d.description;
        PlayEditor e;
        e.load(row);
        ASSERT_TRUE(e.cmdOK_Click());
        const QString after = e.result().codes;
        // The codes are compared as sets of letters, because OK may reorder them, as "KC." becomes
        // ".KC".
        EXPECT_EQ(std::set<QChar>(after.begin(), after.end()), std::set<QChar>(row.codes.begin(), row.codes.end()))
            << d.description << ": " << after.toStdString();
        EXPECT_EQ(e.result().hitChange, 0) << d.description;
        ++checked;
    }
    // The fixed count fails the test if the dictionary changes and the loop checks fewer or more
    // reaches than expected.
    EXPECT_EQ(checked, 10);
}

// Catches a row kind that must not be edited reaching the editor.
TEST(PlayEditorRows, StartPitcherAtBatSubstitutionCommentAndOpenRowsAreLeftAlone)
{
    // Start, pitcher, at-bat, substitution, comment and other row kinds must never reach the
    // editor.
    for (const char* codes : {"T", "P", "AB", "B", "W.", "Q.", "V", "D", "PV", "PD", "+", "8", "O9"}) {
        EXPECT_FALSE(ingame::isEditablePlay(QLatin1String(codes), QStringLiteral("    07 text"))) << codes;
    }
    // A row whose codes and description are blank is refused as well.
    EXPECT_FALSE(ingame::isEditablePlay(QStringLiteral(" "), QStringLiteral("   ")));
    EXPECT_TRUE(ingame::isEditablePlay(QStringLiteral("1."), QStringLiteral("    07 Single->1")));
}

} // namespace
