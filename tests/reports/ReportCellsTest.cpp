#include "reports/ReportCells.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "Characters.h"
#include "PrintedText.h"
#include "platform/TextWidth.h"

namespace {

// Catches numbers that sort wrongly as text (too few integer digits, a lost sign), rounding half to
// even where the report rounds halves away from zero, a leading zero before the point in print, a
// value of 0 printed empty, and decimals outside 0 to 3 taken as some format.
TEST(ReportCells, PaddedForSortingAndPrinted)
{
    struct Case
    {
        double value;
        int decimals;
        const char* padded;
        const char* printed;
    };

    const Case cases[] = {
        {12, 0, "00012", "12"},
        {0, 0, "00000", "0"},
        {0, 3, "00000.000", ".000"},
        {0.25, 3, "00000.250", ".250"},
        {1.0 / 3.0, 3, "00000.333", ".333"},
        {0.0625, 3, "00000.063", ".063"},
        {2.5, 0, "00003", "3"},
        {8, 1, "00008.0", "8.0"},
        {123456, 0, "123456", "123456"},
        {-1.5, 1, "-00001.5", "-1.5"},
        {-0.0004, 3, "00000.000", ".000"},
        {3.14159, 2, "00003.14", "3.14"},
        {7, 4, "", ""},
        {7, -1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reports::paddedCell(c.value, c.decimals), QString::fromLatin1(c.padded))
            << c.value << " with " << c.decimals;
        EXPECT_EQ(reports::printedCell(c.value, c.decimals), QString::fromLatin1(c.printed))
            << c.value << " with " << c.decimals;
    }
    // A box-score order keeps two integer digits, so 1.5 sorts between 1 and 2.
    EXPECT_EQ(reports::paddedCell(1.5, 1, 2), QStringLiteral("01.5"));
    EXPECT_LT(reports::paddedCell(1, 1, 2), reports::paddedCell(1.5, 1, 2));
    EXPECT_LT(reports::paddedCell(1.5, 1, 2), reports::paddedCell(2, 1, 2));
}

// Catches a NULL or a text without a number read as anything but 0, and a stored cell printed with
// its padding, its trailing blanks, or reformatted when its decimals are unknown.
TEST(ReportCells, StoredCellsAndOddValues)
{
    EXPECT_EQ(reports::cellNumber(QVariant()), 0.0);
    EXPECT_EQ(reports::cellNumber(QVariant(QStringLiteral("abc"))), 0.0);
    EXPECT_EQ(reports::cellNumber(QVariant(QStringLiteral("12.5x"))), 12.5);
    EXPECT_EQ(reports::cellNumber(QVariant(qint64(7))), 7.0);

    EXPECT_EQ(reports::printedStoredCell(QStringLiteral("00012  "), 0), QStringLiteral("12"));
    EXPECT_EQ(reports::printedStoredCell(QStringLiteral("00000.250"), 3), QStringLiteral(".250"));
    EXPECT_EQ(reports::printedStoredCell(QStringLiteral("   "), 0), QString());
    EXPECT_EQ(reports::printedStoredCell(QStringLiteral("1.23456 "), 5), QStringLiteral("1.23456"));
}

// Catches a label that tells a player apart by dropping the name's start ("~Christopher"), and one
// cut in the middle that could be read as another name ("Montgomery-F~Christopher" of
// "Montgomery-Fitz, Christopher" too): in narrow and wide cells, and in one too narrow for any cut
// that tells them apart, every label begins with its name's first letters and stands for its name
// alone.
TEST(ReportCells, PlayersToldApartKeepTheirStart)
{
    const QStringList names = {QStringLiteral("Montgomery-Fitzwilliams-Ashbury, Christopher"),
        QStringLiteral("Montgomery-Fitzwilliams-Ashbury, Christian"),
        QStringLiteral("Montgomery-Fitz, Christopher"),
        QStringLiteral("Montgomery-Fitz, Christophe"),
        QStringLiteral("Zimmermann, Pat"),
        QStringLiteral("Zimmermann, Tom")};
    const QRegularExpression size(QStringLiteral("\\{/?FONT[^}]*\\}"));
    for (const double width : {0.3, 0.9, 1.2, 1.6, 2.4}) {
        const QHash<QString, QString> cells = reports::playerNames(names, 20, width, 12);
        for (const QString& name : names) {
            const QString label = QString(cells.value(name)).remove(size);
            QStringList standsFor;
            for (const QString& other : names) {
                if (reportstest::couldStandFor(label, other)) {
                    standsFor << other;
                }
            }
            EXPECT_EQ(standsFor.join(QStringLiteral(" | ")).toStdString(), name.toStdString())
                << label.toStdString() << " at " << width << " in";
            const qsizetype mark = label.indexOf(u'~');
            EXPECT_TRUE(mark < 0 || mark >= 3) << label.toStdString() << " at " << width << " in";
        }
    }
}

// Catches a cut by code units or code points that parts what reads as one character: half a
// surrogate pair printed as "?" ("A𠮷𠮷𠮷𠮷𠮷?~Alpha"), "José" kept as "Jose~", a family emoji cut
// after a joiner, a flag halved, a conjunct or a syllable of jamo split, and a wrap narrower than one
// character taking one code unit: the twelve characters keptName keeps, the labels that tell two
// players apart, the width cut at every place and the wrap each keep whole characters of the name.
TEST(ReportCells, CutsKeepWholeCharacters)
{
    using reportstest::charactersOf;
    QStringList names = reportstest::multiUnitNames();
    QList<QStringList> pairs {names.mid(0, 2)};
    for (const QString& c : reportstest::multiUnitCharacters()) {
        // The character across the twelfth code unit, from each of its places.
        for (int lead = 0; lead <= reports::NAME_KEPT; ++lead) {
            names << QString(lead, u'x') + c + c + QStringLiteral(" Lee");
        }
        const QString start = u'A' + c.repeated(10);
        pairs << QStringList {start + QStringLiteral(" Alpha"), start + QStringLiteral(" Bravo")};
    }
    auto expectWhole = [](const QString& cut, const QString& name, const char* what) {
        const QString kept = cut.endsWith(u'~') ? cut.chopped(1) : cut;
        EXPECT_TRUE(kept.isEmpty() || reportstest::wholeCharactersOf(kept, name))
            << what << ": " << cut.toStdString() << " of " << name.toStdString();
    };
    for (const QString& name : names) {
        const QStringList characters = charactersOf(name);
        QString first = characters.mid(0, reports::NAME_KEPT).join(QString());
        while (first.endsWith(u' ')) {
            first.chop(1);
        }
        const QString kept = reports::keptName(name);
        EXPECT_EQ(kept, characters.size() <= reports::NAME_KEPT ? name : first + u'~') << name.toStdString();
        expectWhole(kept, name, "keptName");
        for (qsizetype i = 0; i <= name.size(); ++i) {
            const double width = platform::drawnWidthInches(QStringView(name).left(i), 12);
            const QString fit = platform::fitTextToWidth(name, width, 12);
            EXPECT_TRUE(name.startsWith(fit)) << fit.toStdString();
            expectWhole(fit, name, "fitTextToWidth");
            EXPECT_LE(platform::drawnWidthInches(fit, 12), width + 1e-9) << fit.toStdString();
        }
        EXPECT_EQ(platform::wrapText(name, 0.001, 12), characters) << name.toStdString();
    }
    const QRegularExpression size(QStringLiteral("\\{/?FONT[^}]*\\}"));
    for (const QStringList& pair : pairs) {
        for (const double width : {0.3, 0.6, 0.9, 1.2, 1.6, 2.4}) {
            const QHash<QString, QString> cells = reports::playerNames(pair, 20, width, 12);
            const QHash<QString, QString> labels = reports::distinctLabels(pair, width, 12);
            for (const QString& name : pair) {
                for (const QString& printed : {cells.value(name), labels.value(name)}) {
                    const QString label = QString(printed).remove(size);
                    for (const QString& part : label.split(u'~', Qt::SkipEmptyParts)) {
                        expectWhole(part, name, "label");
                    }
                    const QString& other = pair.at(pair.indexOf(name) == 0 ? 1 : 0);
                    EXPECT_TRUE(reportstest::couldStandFor(label, name)) << label.toStdString();
                    EXPECT_FALSE(reportstest::couldStandFor(label, other)) << label.toStdString();
                }
            }
        }
    }
}

} // namespace
