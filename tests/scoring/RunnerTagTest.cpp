#include "scoring/RunnerTag.h"

#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "scoring/ScoringEngine.h"
#include "scoring/TagInfo.h"
#include "support/MsgBoxScript.h"

namespace {

using scoring::RunnerTag;

// Catches a text form that drops a sign or a bracket, so that a written tag no longer reads back.
TEST(RunnerTag, TextRoundTrips)
{
    for (const RunnerTag& t :
        {RunnerTag {12, 345, 4, 67}, RunnerTag {3, 9, 1, -1}, RunnerTag {-2, 2147483647, 10, 0}}) {
        const auto parsed = RunnerTag::parse(t.text(), 99);
        EXPECT_EQ(parsed.tag, t) << t.text().toStdString();
        EXPECT_TRUE(parsed.warnings.isEmpty());
    }
    EXPECT_EQ((RunnerTag {12, 345, 4, 67}.text()), "12(345)4{67}");
    EXPECT_EQ((RunnerTag {3, 9, 1, -1}.text()), "3(9)1{-1}");
}

struct DamagedTag
{
    const char* name;
    const char* tag;
    RunnerTag expected; // pitcher 77 = kept from the caller
    QStringList warnings;
};

class DamagedTags : public ::testing::TestWithParam<DamagedTag>
{
};

// Catches a parse that stops at the first damaged part or invents values for missing ones.
TEST_P(DamagedTags, WarnAndGoOn)
{
    const DamagedTag& c = GetParam();
    const auto parsed = RunnerTag::parse(QString::fromLatin1(c.tag), 77);
    EXPECT_EQ(parsed.tag, c.expected);
    EXPECT_EQ(parsed.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Tags,
    DamagedTags,
    ::testing::Values(
        DamagedTag {"EmptyParens", "12()4{67}", {12, 0, 4, 67}, {"gmGetTagInfo error.  No player id: 12()4{67}"}},
        DamagedTag {"NoBraces", "12(345)4", {12, 345, 4, 77}, {"gmGetTagInfo error.  No pitcher id: 12(345)4"}},
        DamagedTag {"NothingAfterId",
            "12(345)",
            {12, 345, 0, 77},
            {"gmGetTagInfo error.  No batting order: 12(345)", "gmGetTagInfo error.  No pitcher id: 12(345)"}},
        DamagedTag {"EmptyBraces", "1(2)3{}", {1, 2, 3, 77}, {"gmGetTagInfo error.  No pitcher id: 1(2)3{}"}},
        DamagedTag {"Empty",
            "",
            {0, 0, 0, 77},
            {"gmGetTagInfo error.  No player id: ",
                "gmGetTagInfo error.  No batting order: ",
                "gmGetTagInfo error.  No pitcher id: "}}),
    [](const auto& row) { return std::string(row.param.name); });

class TagsOnTheBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        APPGLOB::resetState();
    }

    void TearDown() override
    {
        APPGLOB::resetState();
    }

    scoring::ScoringEngine engine;
    testsupport::ScopedMsgBoxScript boxes;
};

// Catches a reader that parses a hidden label's stale tag, or resets the caller's pitcher.
TEST_F(TagsOnTheBoard, HiddenLabelYieldsNothingAndKeepsPitcher)
{
    engine.fmSetTagInfo(3, 12, 345, 4, 67);
    auto& label = engine.board().lblOff[3];
    label.visible = true;
    qint16 seq = -5;
    qint32 id = -5;
    qint16 slot = -5;
    qint32 pitcher = 11;
    APPGLOB::gmGetTagInfo(engine.board(), 3, seq, id, slot, pitcher);
    EXPECT_EQ(seq, 12);
    EXPECT_EQ(id, 345);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(pitcher, 67);

    label.visible = false;
    pitcher = 11;
    APPGLOB::gmGetTagInfo(engine.board(), 3, seq, id, slot, pitcher);
    EXPECT_EQ(seq, 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(pitcher, 11);
    EXPECT_EQ(boxes->shown().size(), 0);
}

// Catches warnings swallowed instead of shown, or shown with a title of their own.
TEST_F(TagsOnTheBoard, WarningsAreShownUntitled)
{
    auto& label = engine.board().lblOff[2];
    label.visible = true;
    label.tag = QStringLiteral("12()4{67}");
    boxes->expect(QStringLiteral("gmGetTagInfo error.  No player id: 12()4{67}"));
    const RunnerTag t = engine.tagInfo(2);
    EXPECT_EQ(t, (RunnerTag {12, 0, 4, 67}));
    EXPECT_EQ(boxes->titles(), QStringList {"Tallyvane32"});
    EXPECT_EQ(boxes->failures(), QStringList());
}

// Catches a writer that refuses a bad tag (the board must still show the runner) or stays silent.
TEST_F(TagsOnTheBoard, WriterWarnsButWrites)
{
    boxes->expect(QStringLiteral("fmSetTagInfo error.  Base=1, sequence=4,  id=321, batord=0, pitchid=-1"));
    engine.fmSetTagInfo(1, 4, 321, 0, -1);
    EXPECT_EQ(engine.board().lblOff[1].tag, "4(321)0{-1}");
    boxes->expect(QStringLiteral("fmSetTagInfo error.  Base=10, sequence=1,  id=2, batord=3, pitchid=4"));
    engine.fmSetTagInfo(10, 1, 2, 3, 4); // no label 10: nothing to write, no crash
    EXPECT_EQ(boxes->failures(), QStringList());
    EXPECT_EQ(boxes->pending(), 0);
}

} // namespace
