// Names cut to a width, told apart from names that share their start, and text wrapped to a width,
// as the report writers do it, against the width Qt draws what they print on the print program's
// PDF device, under the tests' font sets: a cut with its mark, a label and every wrapped line must
// be drawn within the width, and a text drawn well within it must come back whole.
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
    const char* text; // with the names it is told apart from, after "|"
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FittedTextTest : public ::testing::TestWithParam<Case>
{
};

// The widths tried: from a few letters to more than a whole name, in steps finer than a letter.
QStringList widths()
{
    QStringList all;
    for (int hundredths = 10; hundredths <= 500; hundredths += 2) {
        all << QString::number(hundredths / 100.0);
    }
    return all;
}

// Catches a cut measured as part of a longer beginning (an Arabic letter joined to the one after it,
// narrower than the final form the cut ends on; a Latin letter kerned to the next), a mark measured
// alone rather than in the run it joins, a label's cut end measured apart from its start, and a line
// of a wrap measured within the text after it: each printed past its width. A cut keeps what fits
// but a few letters.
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
    const double em = c.points / 72;
    for (const QString& row : rows) {
        const QStringList fields = row.section(u'\t', 0, 0).split(u' ');
        ASSERT_EQ(fields.size(), 7) << row.toStdString();
        const double width = fields.at(0).toDouble();
        const double drawn = fields.at(1).toDouble();
        const double fittedDrawn = fields.at(2).toDouble();
        const bool whole = fields.at(3) == u'1';
        const double widestLine = fields.at(4).toDouble();
        const double labelPast = fields.at(6).toDouble();
        const std::string fitted = row.section(u'\t', 1, 1).toStdString();
        EXPECT_LE(fittedDrawn, width + 1e-6) << "\"" << fitted << "\" drawn " << fittedDrawn << " in, in " << width;
        if (!whole && fittedDrawn > 0) {
            EXPECT_GE(fittedDrawn, width - 3 * em)
                << "\"" << fitted << "\" drawn " << fittedDrawn << " in, in " << width;
        }
        // The measure is a little wider than drawn, never much.
        if (drawn * 1.05 + 0.01 <= width) {
            EXPECT_TRUE(whole) << "\"" << fitted << "\" drawn " << drawn << " in whole, cut in " << width;
        }
        EXPECT_LE(widestLine, width + 1e-6) << "a line of the wrap drawn " << widestLine << " in, in " << width;
        EXPECT_EQ(fields.at(5), QStringLiteral("1")) << "the wrap in " << width << " lost text";
        EXPECT_LE(labelPast, 1e-6) << "\"" << row.section(u'\t', 2, 2).toStdString() << "\" drawn " << labelPast
                                   << " in past " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(FontSets,
    FittedTextTest,
    ::testing::Values(
        // Names of several words joined letter to letter, at the roster's size, in DejaVu Sans for
        // "Arial", and told apart from a name of the same start.
        Case {"ArabicLineage",
            "fonts.conf",
            "Arial",
            12,
            "منصور بن شمس الدين بن حسين بن مسفر بن عبد الله البيشي|منصور بن شمس الدين بن حسين بن مسفر بن عبد الله "
            "القحطاني"},
        Case {"ArabicLineageSmaller",
            "fonts.conf",
            "Arial",
            9,
            "سلطان بن عبد المحسن بن عبد الله بن سليمان العتيبي|سلطان بن عبد المحسن بن عبد الله بن سليمان الدوسري"},
        Case {"ArabicInItsFamily", "fonts.conf", "DejaVu Sans", 10, "عبد الرحمن بن محمد بن عبد العزيز آل سعود"},
        // Vowel signs drawn in parts, and conjuncts, in a face with Tamil.
        Case {"TamilShaped", "fonts-shaping.conf", "DejaVu Sans", 10, "கோபாலகிருஷ்ணன் கோவிந்தராஜன் சுப்பிரமணியம்"},
        // Latin, kerned in measure and drawing alike.
        Case {"LatinKerned",
            "fonts.conf",
            "Arial",
            12,
            "Walker, Tyler AVAVAVAVAV Tyrone Wavy-Castellanos|Walker, Tyler AVAVAVAVAV Tyrone Wavy-Castillo"}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
