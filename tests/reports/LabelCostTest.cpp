// What telling players apart costs: the name cells of a league's players whose names share a long
// start, against those of as many names that differ at their start, counted in the text the drawn
// measure reads, which does not depend on the machine's load.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "platform/TextWidth.h"
#include "reports/ReportCells.h"
#include "reports/ReportColumns.h"

namespace {

constexpr int PLAYERS = 60;
// As the league statistics report fits its player names: the first twenty characters, up to the
// team's cell, at 10 points.
constexpr int NAME_CHARS = 20;
constexpr double POINT_SIZE = 10;

const QString SHARED_START = QStringLiteral("Montgomery-Fitzwilliam-Castellanos-Villanueva");

// Twelve letters of its own for each player.
QString twelveLetters(int n)
{
    QString word;
    quint32 state = quint32(n) * 2654435761U + 12345U;
    for (int i = 0; i < 12; ++i) {
        state = state * 1103515245U + 12345U;
        word += QChar(i == 0 ? u'A' + (state >> 16) % 26 : u'a' + (state >> 16) % 26);
    }
    return word;
}

// The drawn text the league's name cells take to fit, and the cells.
qint64 measuredFor(const QStringList& names, QHash<QString, QString>* cells)
{
    const qint64 before = platform::drawnUnitsMeasured();
    *cells = reports::playerNames(names, NAME_CHARS, reports::STATISTICS_TEAM_LEFT, POINT_SIZE);
    return platform::drawnUnitsMeasured() - before;
}

// Catches each label tried for a name measured from scratch (its start kept to every length, its
// differing part from every place, in every size): names that share their first 52 characters
// measured thousands of times as much text as names that differ at their start. A name told apart
// is measured whole about twice for each size tried (eleven, from 10 points down to 5) and its
// chosen label once, one that need not be about once: twenty times is the most it may take. Each
// cell still stands for its name alone.
TEST(LabelCost, NamesSharingALongStartCostAboutAsMuchAsOthers)
{
    QStringList sharing;
    QStringList differing;
    for (int n = 1; n <= PLAYERS; ++n) {
        const QString word = twelveLetters(n);
        sharing << SHARED_START + QStringLiteral(" de la ") + word + u' ' + QString::number(n);
        differing << word + QStringLiteral(" de la ") + SHARED_START + u' ' + QString::number(n);
    }
    QHash<QString, QString> cells;
    const qint64 apart = measuredFor(differing, &cells);
    const qint64 shared = measuredFor(sharing, &cells);
    EXPECT_LE(shared, 20 * apart) << "names sharing their start measured in " << shared
                                  << " code units, names differing at it in " << apart;
    const QRegularExpression size(QStringLiteral("\\{/?FONT[^}]*\\}"));
    for (const QString& name : sharing) {
        const QString label = QString(cells.value(name)).remove(size);
        for (const QString& other : sharing) {
            EXPECT_EQ(reportstest::couldStandFor(label, other), other == name)
                << label.toStdString() << " of " << name.toStdString() << " against " << other.toStdString();
        }
    }
}

} // namespace
