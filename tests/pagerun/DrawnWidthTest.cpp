// The width the report writers and the print program's page model measure text by, against the
// width Qt gives it on the print program's PDF device, under font configurations of a few fonts each:
// the measure must never be narrower than the text is drawn, whatever the fonts' formats, and must
// not take long whatever a font file holds.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString DEJAVU = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QString TYPE1 = QStringLiteral("/usr/share/fonts/X11/Type1/");
const QString CJK = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
// A variable face with named instances from Thin to Black.
const QString VARIABLE = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
const QString NOTO = QStringLiteral("/usr/share/fonts/truetype/noto/");
// Conjoining jamo and no Korean: its language set names Japanese and Chinese alone.
const QString DROID = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
// One family in three files: an OpenType face with kerning and two Type 1 faces, drawn unkerned.
const QString URW_OTF = QStringLiteral("/usr/share/fonts/opentype/urw-base35/");
const QString URW_T1 = QStringLiteral("/usr/share/fonts/type1/urw-base35/");
// The machine's own font configuration, whatever files its families lie in.
const char* const MACHINE_FONTS = "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>";
const char* const ARIAL_IS_NIMBUS
    = "<alias><family>Arial</family><prefer><family>Nimbus Sans</family></prefer></alias>"
      "<alias><family>Times New Roman</family><prefer><family>Nimbus Roman</family></prefer></alias>";
// The face whose character map the test rewrites.
const QString CRAFTED = QStringLiteral("crafted");

// DejaVu Sans with its character map replaced by one of `groups` groups that each map the whole
// range of characters, which no character map may hold: a reader that walks the groups for the
// characters they map works for ever.
QByteArray craftedFace(quint32 groups)
{
    QFile file(DEJAVU + QStringLiteral("DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray font = file.readAll();
    while (font.size() % 4 != 0) {
        font.append('\0');
    }
    QByteArray cmap(12 + 16 + qsizetype(groups) * 12, '\0');
    auto put16 = [&cmap](qsizetype at, quint16 v) {
        qToBigEndian(v, cmap.data() + at);
    };
    auto put32 = [&cmap](qsizetype at, quint32 v) {
        qToBigEndian(v, cmap.data() + at);
    };
    put16(2, 1); // one subtable
    put16(4, 3); // Windows, full Unicode
    put16(6, 10);
    put32(8, 12);
    put16(12, 12); // format 12
    put32(16, quint32(16 + groups * 12));
    put32(24, groups);
    for (quint32 g = 0; g < groups; ++g) {
        put32(28 + g * 12, 0);
        put32(28 + g * 12 + 4, 0x10FFFF);
        put32(28 + g * 12 + 8, 1);
    }
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        char* record = font.data() + 12 + i * 16;
        if (QByteArray(record, 4) == "cmap") {
            qToBigEndian(quint32(font.size()), record + 8);
            qToBigEndian(quint32(cmap.size()), record + 12);
        }
    }
    return font + cmap;
}

struct Case
{
    const char* name;
    QStringList fonts; // files the font configuration holds
    const char* rules; // more of the configuration: aliases
    const char* family; // as a layout names it
    double points;
    bool bold;
    const char* text;
    QString later = {}; // a font installed after the first measure, before the second
    double slack = 0.05; // how much wider than drawn the measure may be
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DrawnWidthTest : public ::testing::TestWithParam<Case>
{
};

// Catches a measure narrower than the print program draws: a face of another format than the
// reader knew (Type 1), a character the face lacks measured by an estimate rather than by the face
// Qt draws it in, a bold the face has no weight for, a family named with its foundry or as a list
// resolved to another face than Qt's; letters of a run measured one by one rather than shaped
// whole, and a run drawn in another face than the family's where the family is not had by name;
// a script no face draws, or only a face text drawing refuses
// for it, drawn as boxes an em wide; a colour bitmap face; bold in a family named by a weight; a face
// installed while the program runs; a character map crafted to stall its reader; a family in several
// files measured kerned where the drawing draws it from an unkerned one; one box counted for a vowel
// sign the drawing draws as two or three, and none for the dotted circle it sets a sign on; and an
// emoji sequence or a flag measured glyph by glyph, wider than its one glyph.
TEST_P(DrawnWidthTest, NeverNarrowerThanDrawn)
{
    const Case& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    ASSERT_TRUE(QDir().mkpath(fonts));
    for (const QString& font : c.fonts) {
        if (font == CRAFTED) {
            QFile crafted(QDir(fonts).filePath(QStringLiteral("Crafted.ttf")));
            ASSERT_TRUE(crafted.open(QIODevice::WriteOnly));
            const QByteArray face = craftedFace(100000);
            ASSERT_FALSE(face.isEmpty());
            crafted.write(face);
        } else {
            ASSERT_TRUE(QFile::exists(font)) << font.toStdString();
            ASSERT_TRUE(QFile::link(font, QDir(fonts).filePath(QFileInfo(font).fileName())));
        }
    }
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n<dir>"
        + QFile::encodeName(fonts) + "</dir>\n<cachedir>" + QFile::encodeName(dir.filePath(QStringLiteral("cache")))
        + "</cachedir>\n" + c.rules + "\n</fontconfig>\n");
    conf.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // "drawn measured ms" from the probe, with the font installed later when it is given.
    auto run = [&](const QString& later) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        QStringList args {QString::fromUtf8(c.family),
            QString::number(c.points),
            c.bold ? QStringLiteral("bold") : QStringLiteral("regular"),
            QString::fromUtf8(c.text)};
        if (!later.isEmpty()) {
            args << later << fonts;
        }
        probe.start(QStringLiteral(TV_DRAWN_WIDTH_PROBE), args);
        EXPECT_TRUE(probe.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_EQ(probe.exitCode(), 0) << err.toStdString();
        return QString::fromLatin1(probe.readAllStandardOutput()).split(u' ');
    };
    const QStringList out = run(c.later);
    ASSERT_EQ(out.size(), 3);
    double drawn = out.at(0).toDouble();
    const double measured = out.at(1).toDouble();
    const double ms = out.at(2).toDouble();
    if (!c.later.isEmpty()) {
        // The print program is started afresh for each report: it draws in the fonts installed now.
        const QStringList again = run({});
        ASSERT_EQ(again.size(), 3);
        drawn = again.at(0).toDouble();
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GE(measured, drawn - 1e-6) << "drawn " << drawn << " in, measured " << measured << " in";
    // Measured by the face drawn, not by a rough guess that happens to be wide enough.
    EXPECT_LE(measured, drawn * (1 + c.slack) + 0.01) << "drawn " << drawn << " in, measured " << measured << " in";
    EXPECT_LT(ms, 1000) << "measured in " << ms << " ms";
}

const char* const NAME = "Rodríguez-Villanueva, Alejandro W. Montgomery";
// Pairs of capitals that a kerned face draws closer together than an unkerned one.
const char* const KERNED = "Walker, Tyler TAYLOR AVG LTAVYWATAYVTLVAWAYAV, AVA AVYTAWAYAVYTAWAYAVYTAWA";
const char* const KERNED_SERIF = "AVAVAVAVAVAV Tyrone Wavy, Walker TAYLOR";
// Vowel signs of two or three parts, and Khmer's split vowels, that no face here draws.
const char* const SPLIT_SIGNS = "கோகோகோகோகோகோகோகோகோகோ কোকোকোকোকোকোকোকোকো ಕೋ ಕೊ ଖୌ";
const char* const SINHALA_KHMER = "ශෝභා කොළඹ ක්‍ය ශේ សៅ សោភា ស៊ើ";
const char* const DEVANAGARI = "\u0905\u092E\u093F\u0924 \u0936\u0930\u094D\u092E\u093E "
                               "\u0935\u0930\u094D\u092E\u093E, \u0930\u093E\u091C";

INSTANTIATE_TEST_SUITE_P(FontSetups,
    DrawnWidthTest,
    ::testing::Values(Case {"Latin", {DEJAVU + "DejaVuSans.ttf"}, "", "DejaVu Sans", 10, false, NAME},
        Case {"LatinBold",
            {DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSans-Bold.ttf"},
            "",
            "DejaVu Sans",
            10,
            true,
            NAME},
        Case {"BoldWithoutABoldFace", {DEJAVU + "DejaVuSans.ttf"}, "", "DejaVu Sans", 10, true, NAME},
        Case {"ChineseInALatinFace",
            {DEJAVU + "DejaVuSans.ttf", CJK},
            "",
            "DejaVu Sans",
            10,
            false,
            "王小明 Wang (上海大鲨鱼队)"},
        Case {"ChineseBold",
            {DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSans-Bold.ttf", CJK},
            "",
            "DejaVu Sans",
            10,
            true,
            "王小明 上海大鲨鱼队"},
        Case {"Type1Only",
            {TYPE1 + "NimbusMonoPS-Regular.pfb", TYPE1 + "NimbusSans-Regular.pfb"},
            "",
            "Nimbus Mono PS",
            10,
            false,
            NAME},
        Case {"Type1ByAlias",
            {TYPE1 + "NimbusMonoPS-Regular.pfb", TYPE1 + "NimbusSans-Regular.pfb"},
            "<alias><family>Courier New</family><prefer><family>Nimbus Mono PS</family></prefer></alias>",
            "Courier New",
            12,
            false,
            NAME},
        Case {"Type1Bold",
            {TYPE1 + "NimbusSans-Regular.pfb", TYPE1 + "NimbusSans-Bold.pfb"},
            "",
            "Nimbus Sans",
            10,
            true,
            NAME},
        Case {"Variable", {VARIABLE}, "", "Inter", 10, false, NAME},
        Case {"VariableBold", {VARIABLE}, "", "Inter", 10, true, NAME},
        Case {"Foundry",
            {TYPE1 + "NimbusMonoPS-Regular.pfb", DEJAVU + "DejaVuSans.ttf"},
            "",
            "Nimbus Mono PS [urw]",
            10,
            false,
            NAME},
        Case {"FamilyList",
            {TYPE1 + "NimbusMonoPS-Regular.pfb", DEJAVU + "DejaVuSans.ttf"},
            "",
            "Courier New, Nimbus Mono PS",
            10,
            false,
            NAME},
        Case {"QuotedFamilyList",
            {TYPE1 + "NimbusMonoPS-Regular.pfb", DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSansMono.ttf"},
            "",
            "'Nimbus Mono PS', DejaVu Sans",
            10,
            false,
            NAME},
        Case {"UnknownFamily", {DEJAVU + "DejaVuSansMono.ttf"}, "", "Arial", 10, false, NAME},
        Case {"CraftedCharacterMap", {CRAFTED}, "", "DejaVu Sans", 10, false, NAME},
        // Drawn as boxes an em wide, spaces and all: no face has Devanagari.
        Case {"ScriptNoFaceCovers", {DEJAVU + "DejaVuSans.ttf"}, "", "DejaVu Sans", 8, false, DEVANAGARI},
        // Noto Sans Thaana covers the letters but has no layout tables for the script, which text
        // drawing asks of a face for it: boxes too, the vowel marks on their letters.
        Case {"ScriptWhoseFaceIsRefused",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoSansThaana-Regular.ttf"},
            "",
            "DejaVu Sans",
            8,
            false,
            "Ali \u07A2\u07A6\u078D\u07A9 \u0799\u07A6\u0790\u07A6\u0782\u07B0"},
        // In the face that has Devanagari, spaces and all, its letters joined as drawn.
        Case {"ScriptWithAFace",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoSansDevanagari-Regular.ttf"},
            "",
            "DejaVu Sans",
            8,
            false,
            DEVANAGARI},
        // Vowel signs of two parts, drawn on both sides of their consonant, and conjuncts.
        Case {"VowelSignsInTwoParts",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoSansBengali-Regular.ttf", NOTO + "NotoSansTamil-Regular.ttf"},
            "",
            "DejaVu Sans",
            10,
            false,
            "সৌমিত্র চৌধুরী "
            "கோபாலகிருஷ்ணன்"},
        // A family the configuration lacks: the Korean run is drawn in the first face sorted for the name
        // and Korean, the jamo it lacks in a face that covers them, the vowels no face has by the run
        // face's glyph for a missing character.
        Case {"JamoWhereNoFamilyIsNamed",
            {DEJAVU + "DejaVuSans.ttf", CJK, DROID},
            "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string>"
            "</edit></match>",
            "Arial",
            10,
            false,
            "Kim 각간한 각간 Jamo"},
        // Letters joined, from right to left.
        Case {"Arabic", {DEJAVU + "DejaVuSans.ttf"}, "", "DejaVu Sans", 10, false, "محمد عبد الله"},
        Case {"RareSymbols",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoSansSymbols2-Regular.ttf", NOTO + "NotoSansMath-Regular.ttf"},
            "",
            "DejaVu Sans",
            10,
            false,
            "Ruiz \u25D4\u25D1 \U0001D400\U0001D401\U0001D402 \u26BE \U0001FA80"},
        Case {"RareSymbolsNoFaceCovers",
            {DEJAVU + "DejaVuSans.ttf"},
            "",
            "DejaVu Sans",
            10,
            false,
            "Ruiz \U0001D400\U0001D401\U0001D402\U0001D403"},
        Case {"ColourBitmapFace",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoColorEmoji.ttf"},
            "",
            "Noto Color Emoji",
            10,
            false,
            "0123456789"},
        Case {"ColourBitmapFallback",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoColorEmoji.ttf"},
            "",
            "DejaVu Sans",
            10,
            false,
            "Ruiz \U0001F389\U0001F3C6\U0001F947"},
        // Kerning as the print program draws it: a family installed both as an OpenType file with
        // kerning and as Type 1 files, drawn from one of them, kerned or not; the OpenType file
        // alone, drawn kerned; the Type 1 file alone, drawn unkerned; and a face both kern.
        Case {"KerningOnThisMachine", {}, MACHINE_FONTS, "Arial", 12, false, KERNED, {}, 0.12},
        Case {"KerningOnThisMachineSerif", {}, MACHINE_FONTS, "Times New Roman", 12, false, KERNED_SERIF, {}, 0.12},
        Case {"KerningInOneOfThreeFiles",
            {URW_OTF + "NimbusSans-Regular.otf", URW_T1 + "NimbusSans-Regular.t1", TYPE1 + "NimbusSans-Regular.pfb"},
            ARIAL_IS_NIMBUS,
            "Arial",
            12,
            false,
            KERNED,
            {},
            0.12},
        Case {"KerningInOpenTypeAlone",
            {URW_OTF + "NimbusRoman-Regular.otf"},
            ARIAL_IS_NIMBUS,
            "Times New Roman",
            12,
            false,
            KERNED_SERIF},
        Case {"KerningInType1Alone", {URW_T1 + "NimbusSans-Regular.t1"}, ARIAL_IS_NIMBUS, "Arial", 12, false, KERNED},
        Case {"KerningInBoth", {DEJAVU + "DejaVuSans.ttf"}, "", "DejaVu Sans", 12, false, KERNED},
        // A box for each part of a vowel sign drawn in parts where no face has the script.
        Case {"SplitVowelSignsAsBoxes", {DEJAVU + "DejaVuSans.ttf"}, "", "Arial", 9, false, SPLIT_SIGNS},
        Case {"SinhalaAndKhmerAsBoxes", {DEJAVU + "DejaVuSans.ttf"}, "", "Arial", 9, false, SINHALA_KHMER},
        // A sign without its letter in a run of its script, or one more than a syllable holds: the
        // drawing puts a dotted circle under it, a box of its own; after a Latin word, the sign goes
        // with the word's face.
        Case {"VowelSignsWithoutTheirLetterAsBoxes",
            {DEJAVU + "DejaVuSans.ttf"},
            "",
            "Arial",
            9,
            false,
            "ோகோ க ோ ক ো ක්් ස ෝ ស ៅ क्् कंि សៅៅ කොො"},
        Case {"VowelSignsAfterALatinWord", {DEJAVU + "DejaVuSans.ttf"}, "", "Arial", 9, false, "Ann ோ ি (ো)"},
        // An emoji sequence and a pair of flags, each one glyph of the colour face.
        Case {"ColourEmojiSequences",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoColorEmoji.ttf"},
            "",
            "DejaVu Sans",
            12,
            false,
            "Castellanos-Villanueva, Juan \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"},
        Case {"ColourFlags",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoColorEmoji.ttf"},
            "",
            "DejaVu Sans",
            12,
            false,
            "Nakamura \U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8, Kenji Robert \u2764\uFE0F \U0001F44D\U0001F3FD"},
        // A sequence of a character the text face has: three glyphs, the joiners hidden.
        Case {"ColourSequenceAcrossFaces",
            {DEJAVU + "DejaVuSans.ttf", NOTO + "NotoColorEmoji.ttf"},
            "",
            "DejaVu Sans",
            12,
            false,
            "Lee \U0001F469\u200D\u2764\uFE0F\u200D\U0001F468 Kim"},
        // The light face names a family of its own besides DejaVu Sans; bold in it is DejaVu Sans Bold.
        Case {"WeightNamedFamilyBold",
            {DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSans-Bold.ttf", DEJAVU + "DejaVuSans-ExtraLight.ttf"},
            "",
            "DejaVu Sans Light",
            10,
            true,
            NAME},
        // DejaVu Sans, wider than the narrow face that stood in for it, installed while the program runs.
        Case {"FaceInstalledAfterFirstMeasure",
            {TYPE1 + "NimbusSansNarrow-Regular.pfb"},
            "",
            "DejaVu Sans",
            10,
            false,
            NAME,
            DEJAVU + "DejaVuSans.ttf"}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
