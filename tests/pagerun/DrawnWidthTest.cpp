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
// resolved to another face than Qt's; and a character map crafted to stall its reader.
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

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TV_DRAWN_WIDTH_PROBE),
        {QString::fromUtf8(c.family),
            QString::number(c.points),
            c.bold ? QStringLiteral("bold") : QStringLiteral("regular"),
            QString::fromUtf8(c.text)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
    ASSERT_EQ(probe.exitCode(), 0) << err.toStdString();
    const QStringList out = QString::fromLatin1(probe.readAllStandardOutput()).split(u' ');
    ASSERT_EQ(out.size(), 3);
    const double drawn = out.at(0).toDouble();
    const double measured = out.at(1).toDouble();
    const double ms = out.at(2).toDouble();
    EXPECT_GT(drawn, 0);
    EXPECT_GE(measured, drawn - 1e-6) << "drawn " << drawn << " in, measured " << measured << " in";
    // Measured by the face drawn, not by a rough guess that happens to be wide enough.
    EXPECT_LE(measured, drawn * 1.05 + 0.01) << "drawn " << drawn << " in, measured " << measured << " in";
    EXPECT_LT(ms, 1000) << "measured in " << ms << " ms";
}

const char* const NAME = "Rodríguez-Villanueva, Alejandro W. Montgomery";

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
        Case {"CraftedCharacterMap", {CRAFTED}, "", "DejaVu Sans", 10, false, NAME}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
