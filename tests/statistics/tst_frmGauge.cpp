/*
 * Tests the window that rebuilds a team's season statistics and shows its progress. init seeds
 * team 1 with four game rows for two players, plus season rows holding a stale 99 hits each. One
 * test measures the bar's share of its full width at each gaugeMoved signal and checks the rebuilt
 * season total. The other makes one season insert fail and checks the messages and that the season
 * rows stay unchanged.
 */
#include <memory>

#include <QLabel>
#include <QtTest>

#include "StatsWindowScratch.h"
#include "frame/AppGlob.h"
#include "statistics/ui/frmGauge.h"

class tst_frmGauge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barFollowsTheRowsAndTheWindowCloses();
    void failureIsReportedAndChangesNothing();

private:
    void exec(const QString& sql)
    {
        m_scratch->exec(sql);
    }

    QList<QVariantList> seasonRows()
    {
        return APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM StatsYTD ORDER BY StatsID"));
    }

    std::unique_ptr<statstest::StatsWindowScratch> m_scratch;
};

// Team 1 with four game rows of two players and stale season rows.
void tst_frmGauge::init()
{
    m_scratch = std::make_unique<statstest::StatsWindowScratch>();
    exec(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Visitors')"));
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, WholeName) VALUES (11, 1, 'Abbot'), (12, 1, 'Baker')"));
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits) VALUES "
                        "(1, 1, 11, 'Player', 'Game', 1), (2, 1, 11, 'Player', 'Game', 2), "
                        "(3, 1, 11, 'Player', 'Game', 3), (1, 1, 12, 'Player', 'Game', 4)"));
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits) VALUES "
                        "(1, 11, 'Player', 'YTD', 99), (1, 12, 'Player', 'YTD', 99)"));
}

void tst_frmGauge::cleanup()
{
    // Every message box a test queued must have been shown; a leftover means an expected message
    // never appeared.
    QCOMPARE(m_scratch->boxes().pending(), 0);
    m_scratch.reset();
}

// Catches a bar that does not reach its full length on the last row, moves in other steps than the
// rows begun, or a window that stays open after the rebuild.
void tst_frmGauge::barFollowsTheRowsAndTheWindowCloses()
{
    frmGauge gauge(1);
    QCOMPARE(gauge.windowTitle(), QStringLiteral("Calculate Team Statistics"));
    QList<double> filled;
    // The bar's filled share is read at each move: four game rows give 1/4, 2/4, 3/4 and then the
    // full length.
    connect(&gauge, &frmGauge::gaugeMoved, this, [&gauge, &filled](qint32, qint32) {
        filled << double(gauge.lblGaugeProgress->width()) / gauge.lblGaugeWhole->width();
    });
    QCOMPARE(gauge.exec(), int(QDialog::Accepted));
    QCOMPARE(filled, (QList<double> {0.25, 0.5, 0.75, 1.0}));
    QVERIFY(!gauge.isVisible());
    // Player 11's game hits 1 + 2 + 3 = 6 must replace the stale 99.
    QCOMPARE(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT StatHits FROM StatsYTD WHERE PlayerID = 11")).toInt(), 6);
}

// Catches a failed rebuild that is not reported or leaves the team half rebuilt.
void tst_frmGauge::failureIsReportedAndChangesNothing()
{
    // The trigger refuses only Baker's (12) season row, so a rebuild that wrote Abbot's row first
    // would leave a half-rebuilt team if nothing were undone.
    exec(QStringLiteral("CREATE TRIGGER refuse_baker BEFORE INSERT ON StatsYTD WHEN NEW.PlayerID = 12 "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const auto before = seasonRows();
    // The boxes are queued before exec because they appear during it, in this order: the error
    // first, then the summary.
    m_scratch->boxes().expectPrefix(QStringLiteral("Error calculating team/season stats\r\n"));
    m_scratch->boxes().expect(QStringLiteral("Sum Stats did not complete successfully..."));
    frmGauge gauge(1);
    QCOMPARE(gauge.exec(), int(QDialog::Rejected));
    QCOMPARE(seasonRows(), before);
    QCOMPARE(m_scratch->boxes().titles(),
        (QStringList {QStringLiteral("gmStatsReaccumTeam"), QStringLiteral("Calculate Team Stats")}));
}

QTEST_MAIN(tst_frmGauge)
#include "tst_frmGauge.moc"
