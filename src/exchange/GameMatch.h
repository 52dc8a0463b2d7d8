#pragma once

#include <map>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "exchange/GameImport.h"

namespace dao {
class Database;
class Error;
} // namespace dao

namespace exchange {

// What game of the working database an export file's game is, read from the TEMP copies the game
// import made of the file's rows (exchange/ImportCopies.h) and the identity the check found
// (frame/GameIdentity.h): the held game it is, the held games it could be, and where the file's copy
// differs from one of them, as the refusal and the question name it. The file's game is read once,
// when the match is made, and each held game once, when it is first looked at; every rule decides
// from those values. Made inside the import's unit, after the copies, and used while it lasts.
class GameMatch
{
public:
    GameMatch(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

    // The working game the file's game is, 0 when none: the one of its own identity or its service
    // id, whatever was corrected since (its day, its home and visitors, time, location, runs or
    // plays); else one of heldCandidates that equals it in everything the file holds of it (and
    // keeps the plays the file has). An identity derived from an older file's day, time, teams and
    // runs is no game's own: the two games of an older installation's doubleheader share one.
    qint32 sameGameId();

    // The scheduled game the file's game is played as, filled with it without a question; 0 when
    // none. An open slot (onlyOpenSlots) of the file's service id or identity, else one of its day and
    // teams in the same roles at a time that may be its own (its very time first), carrying no
    // other service id than the file's.
    qint32 slotToFill();

    // Whether every game given is an open slot: a game of the schedule not played yet ("Sched", no
    // plays, statistics lines, line score or runs, not the game on the scoring board).
    bool onlyOpenSlots(const QList<qint32>& candidates);

    // Of the open slots given, the one the file's game is asked to fill: of its day, home and
    // visitors, at the time nearest its own, so that a doubleheader's other half listed first is not
    // taken for a late start.
    qint32 slotAsked(const QList<qint32>& candidates);

    // The question whether the file's game is the open slot slotAsked names, at another time or day
    // than the file's (a late start): Yes fills it, No adds the file's game beside it.
    QString slotQuestion(const QList<qint32>& candidates);

    // The working games the file's game may be, by ID. Of its teams (chosen for the file's, or of
    // their names or service ids) in the same roles: of its day at a time of day that may be its own
    // (frame::timesMayAgree), of its day with its plays (a corrected time), or of another day with
    // its plays and runs (a corrected day). Of its teams the other way round (home and visitors
    // corrected): of its day at a time that may be its own or with its plays. Where the held game
    // keeps no plays or the file's has none, plays tell nothing: when no game of the file's day and
    // teams (another service's slot aside) has a time that may be its own, every game of that day
    // is one it may be, whatever its time and whichever its home and visitors, and so is one of the
    // day before or after with each team's runs. For a derived
    // identity also the games whose derived identity may name it (frame::mayBeOneGame). Identities
    // never part two games; runs, hits, location, comments, umpires, plays and statistics are no
    // filters but the differences the question names. An open slot carrying another service id
    // than the file's is another game (a doubleheader's other half) and never one of them.
    QList<qint32> heldCandidates();

    // The refusal of a game the working database holds already, naming that game, what the file's
    // copy has otherwise and the file's game where its day, time, location, runs or teams differ.
    // A copy whose day or home and visitors differ is that game so corrected: the user may correct
    // the held game in the game window, or delete it and import the file again. A copy of other
    // teams is another game whose identity is this one's, and nothing is advised that deletes.
    dao::Error alreadyThere(qint32 gameId);

    // The question whether the file's game, known as none of the games here, is another game than
    // the candidates it may be, naming each of them, what the file's copy has otherwise and the
    // file's game, and a game that keeps none of the file's plays as one that came without plays or
    // whose plays were removed.
    QString anotherGameQuestion(const QList<qint32>& candidates);

private:
    // The file's game as its copy holds it. A column the file lacks reads as NULL.
    struct FileGame
    {
        QString whenPlayed;
        QString time;
        QVariant ar, hr, ah, hh, ae, he;
        QString location;
        QVariant comments, umpires;
        QString serviceId; // trimmed; "" or "0" for none
        QSet<qint64> visitors, homes; // the working teams each side may be
        QList<QStringList> plays; // in play order, the compared columns
        std::optional<QStringList> statisticsLines; // read when first compared
    };

    // A working game as the rules and the messages see it.
    struct HeldGame
    {
        qint32 id = 0;
        QString whenPlayed;
        QString time; // trimmed
        QVariant ar, hr;
        qint64 ah = 0, hh = 0, ae = 0, he = 0;
        QString location;
        QString comments, umpires;
        QString importedFrom;
        qint64 visitorId = 0, homeId = 0;
        QString visitor, home; // the teams' names
        qint64 playCount = 0;
        bool hadPlays = false; // it keeps no plays but had them (see the reading)
        qint64 statisticsCount = 0;
        std::optional<QList<QStringList>> plays; // read when first compared
        std::optional<QStringList> statisticsLines; // read when first compared, visitors' lines first marked
        QString serviceId; // normal form, empty for none
        bool openSlot = false; // scheduled and not played yet (slotToFill)
    };

    // How a held game's teams stand to the file's.
    enum class Sides
    {
        Same, // the same teams in the same roles
        Swapped, // the same two teams, home and visitors the other way round
        Other,
    };

    QList<qint32> findCandidates();
    qint32 ownGameId();
    bool otherServiceSlot(const HeldGame& g) const;
    HeldGame& held(qint32 gameId);
    void readHeld(const QString& where, const QVariantList& params);
    Sides sidesOf(const HeldGame& g) const;
    bool samePlays(HeldGame& g);
    bool playsRemoved(const HeldGame& g) const;
    bool sameRuns(const HeldGame& g, Sides sides) const;
    bool sameStatisticsLines(HeldGame& g, Sides sides);
    QStringList differences(HeldGame& g, bool namingAdded);
    bool equalInEverything(HeldGame& g);
    QString fileGameText() const;
    QString withoutPlays(const HeldGame& g) const;

    dao::Database& m_db;
    ExportedGame m_checked;
    QStringList m_playColumns; // the Play columns both copies hold, quoted
    QStringList m_statsColumns; // the Stats counting columns both copies hold, each read as 0 when empty
    FileGame m_file;
    std::map<qint32, HeldGame> m_held;
    std::optional<QList<qint32>> m_candidates;
};

} // namespace exchange
