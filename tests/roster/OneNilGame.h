#pragma once

#include <vector>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "ingame/GameCommands.h"
#include "reports/ReportFixture.h"
#include "scoring/RunnerSpots.h"
#include "statistics/GameOverDecisions.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace rostertest {

// The batter up takes the pitches and goes from the plate to the base with the play chosen.
inline void bat(testsupport::ScriptedGame& g, QStringView pitches, int toBase, const testsupport::PanelChoice& choice)
{
    g.batterUp();
    g.pitches(pitches);
    EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT, qint16(toBase), choice)) << choice.play.toStdString();
}

// So many batters in a row strike out swinging.
inline void strikeOuts(testsupport::ScriptedGame& g, int count)
{
    for (int i = 0; i < count; ++i) {
        g.answer({.play = QStringLiteral("Strike Out-S")});
        g.batterUp();
        g.pitches(u"SSS");
    }
}

// Three innings won 1-0 by the Visitors of the fixture: "07" and the Home Team's "3" single, the
// Visitors' ninth batter, Irwin ("17"), homers in the 3rd, every other batter strikes out. Answers
// the line score the end of the game asks for.
inline statistics::GameOverDecisions playOneNilGame(testsupport::ScriptedGame& g)
{
    bat(g, u"B", scoring::SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("8")});
    strikeOuts(g, 3);
    bat(g, u"", scoring::SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")});
    strikeOuts(g, 3 + 3 + 3 + 1);
    bat(g, u"BS", scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")});
    strikeOuts(g, 2 + 3);
    statistics::GameOverDecisions d;
    d.AR = 1;
    d.AH = 2;
    d.HH = 1;
    return d;
}

// A game of the visitors given at the fixture's Home Team in memory, scored on the engine and run
// through the Game menu's commands, with the shipped layouts, every box expected by the test itself
// and reports printed to a capture.
class ScoredGameFixture
{
public:
    explicit ScoredGameFixture(const testsupport::FixtureTeam& visitors)
        : g(visitors, testsupport::ScriptedGame::defaultHome(), testsupport::ScriptedGame::Storage::Memory)
        , commands(g.engine(), port)
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        reportstest::copyShippedLayouts();
        commands.setGameLoader([this](qint32 id) { g.engine().fmLoadGame(id); });
    }

    // The results upload of the games, line by line.
    QStringList upload(const std::vector<qint32>& gameIds)
    {
        const QString path = m_files.filePath(QStringLiteral("Ruvata.txt"));
        EXPECT_EQ(exchange::writeUpload(APPGLOB::gDatabase, gameIds, path).failure, QString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    testsupport::PrintCapture m_print;
    QTemporaryDir m_files;
    testsupport::ScriptedGame g;
    testsupport::FirstPitchersDecide port;
    ingame::GameCommands commands;
};

} // namespace rostertest
