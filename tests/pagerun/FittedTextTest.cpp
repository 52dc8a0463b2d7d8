// Names cut to a width and text wrapped to one, as the report writers do it, against the width Qt
// draws what they print on the print program's PDF device, under the tests' font sets: a cut with
// its mark, and every wrapped line, must be drawn within the width, and a text drawn well within it
// must come back whole.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* name;
    const char* fonts; // the font set, a configuration of tests/support
    const char* family;
    double points;
    const char* text;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FittedTextTest : public ::testing::TestWithParam<Case>
{
};

// The widths tried: from a few letters to about a whole name, in steps finer than a letter.
QStringList widths()
{
    QStringList all;
    for (int hundredths = 10; hundredths <= 300; hundredths += 2) {
        all << QString::number(hundredths / 100.0);
    }
    return all;
}

// Catches a cut measured as part of a longer beginning (an Arabic letter joined to the one after it,
// narrower than the final form the cut ends on), a mark measured alone rather than in the run it
// joins, and a line of a wrap measured within the text after it: each printed past its width.
TEST_P(FittedTextTest, PrintedWithinTheWidth)
{
    const Case& c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(TV_FONT_SETS "/") + QString::fromLatin1(c.fonts));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TV_FITTED_TEXT_PROBE),
        QStringList {QString::fromUtf8(c.family), QString::number(c.points), QString::fromUtf8(c.text)} + widths());
    ASSERT_TRUE(probe.waitForFinished(120000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList rows = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), widths().size());
    for (const QString& row : rows) {
        const QStringList fields = row.section(u'\t', 0, 0).split(u' ');
        ASSERT_EQ(fields.size(), 6) << row.toStdString();
        const double width = fields.at(0).toDouble();
        const double drawn = fields.at(1).toDouble();
        const double fittedDrawn = fields.at(2).toDouble();
        const bool whole = fields.at(3) == u'1';
        const double widestLine = fields.at(4).toDouble();
        const std::string fitted = row.section(u'\t', 1).toStdString();
        EXPECT_LE(fittedDrawn, width + 1e-6) << "\"" << fitted << "\" drawn " << fittedDrawn << " in, in " << width;
        // The measure is a little wider than drawn, never much.
        if (drawn * 1.05 + 0.01 <= width) {
            EXPECT_TRUE(whole) << "\"" << fitted << "\" drawn " << drawn << " in whole, cut in " << width;
        }
        EXPECT_LE(widestLine, width + 1e-6) << "a line of the wrap drawn " << widestLine << " in, in " << width;
        EXPECT_EQ(fields.at(5), QStringLiteral("1")) << "the wrap in " << width << " lost text";
    }
}

INSTANTIATE_TEST_SUITE_P(FontSets,
    FittedTextTest,
    ::testing::Values(
        // Names of several words joined letter to letter, at the roster's size, in DejaVu Sans for "Arial".
        Case {"ArabicLineage", "fonts.conf", "Arial", 12, "منصور بن شمس الدين بن حسين بن مسفر بن عبد الله البيشي"},
        Case {"ArabicLineageSmaller", "fonts.conf", "Arial", 9, "سلطان بن عبد المحسن بن عبد الله بن سليمان العتيبي"},
        Case {"ArabicInItsFamily", "fonts.conf", "DejaVu Sans", 10, "عبد الرحمن بن محمد بن عبد العزيز آل سعود"},
        // Vowel signs drawn in parts, and conjuncts, in a face with Tamil.
        Case {"TamilShaped", "fonts-shaping.conf", "DejaVu Sans", 10, "கோபாலகிருஷ்ணன் கோவிந்தராஜன் சுப்பிரமணியம்"},
        // Latin, kerned in measure and drawing alike: cut and wrapped as before.
        Case {"LatinKerned", "fonts.conf", "Arial", 12, "Walker, Tyler AVAVAVAVAV Tyrone Wavy-Castellanos"}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
