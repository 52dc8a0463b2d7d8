#include "reports/ReportCells.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "PrintedText.h"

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

} // namespace
