#include "games/GameEdit.h"

#include <optional>

#include <gtest/gtest.h>

#include "GamesFixture.h"
#include "platform/dao/Error.h"

namespace {

using gamestest::GamesTest;

class GameEditTest : public GamesTest
{
protected:
    // The columns a Save writes, as stored.
    QString stored(qint32 id)
    {
        return value(QStringLiteral("SELECT Status || ' ' || AR || '-' || AH || '-' || HR || '-' || HH || '|' || "
                                    "ifnull(Location, '') || '|' || ifnull(Comments, '') FROM Game WHERE ID = ?"),
            {id})
            .toString();
    }

    // A Final game, 3-5 at 1-4, no location or comments.
    qint32 finalGame()
    {
        const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("7:00 PM"), QStringLiteral("Final"));
        exec(QStringLiteral("UPDATE Game SET AR = 3, AH = 5, HR = 1, HH = 4 WHERE ID = ?"), {id});
        return id;
    }
};

struct ElsewhereCase
{
    const char* name;
    const char* underneath; // a statement typed in another window after the editor read the game ("" none)
    void (*edit)(games::GameEdit&); // what the user changed in the editor
    const char* refused; // the columns the refusal names; nullptr: written
    const char* after; // the stored columns afterwards
};

void nothing(games::GameEdit&)
{
}

void comments(games::GameEdit& g)
{
    g.comments = QStringLiteral("rain");
}

void location(games::GameEdit& g)
{
    g.location = QStringLiteral("Park");
}

const char* const UNFINALIZE = "UPDATE Game SET Status = 'In Prog', AR = 0, AH = 0, HR = 0, HH = 0";
const char* const MOVE = "UPDATE Game SET Location = 'North Field'";

const ElsewhereCase CASES[] = {
    {"unfinalized, nothing edited",
        UNFINALIZE,
        nothing,
        "status, visitors' runs, visitors' hits, home runs, home hits",
        "In Prog 0-0-0-0||"},
    {"unfinalized, comments edited",
        UNFINALIZE,
        comments,
        "status, visitors' runs, visitors' hits, home runs, home hits",
        "In Prog 0-0-0-0||"},
    {"location typed, nothing edited", MOVE, nothing, "location", "Final 3-5-1-4|North Field|"},
    {"location typed, comments edited", MOVE, comments, "location", "Final 3-5-1-4|North Field|"},
    {"comments typed, location edited",
        "UPDATE Game SET Comments = 'late'",
        location,
        "comments",
        "Final 3-5-1-4||late"},
    // Guards: a column the user changed himself is his to write; with nothing changed elsewhere the
    // edit is written whole.
    {"location typed, location edited", MOVE, location, nullptr, "Final 3-5-1-4|Park|"},
    {"nothing elsewhere, comments edited", "", comments, nullptr, "Final 3-5-1-4||rain"},
    {"nothing elsewhere, nothing edited", "", nothing, nullptr, "Final 3-5-1-4||"},
};

// Catches the editor's Save writing every column back as it read them: a game unfinalized elsewhere
// stored as Final again with its runs, a Location typed elsewhere put back; and a refusal of the
// user's own change, or one that writes part of the row.
TEST_F(GameEditTest, SaveRefusesWhatAnotherWindowChangedSinceTheGameWasRead)
{
    for (const ElsewhereCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const qint32 id = finalGame();
        const std::optional<games::GameEdit> read = games::loadGame(id);
        ASSERT_TRUE(read);
        if (*c.underneath != '\0') {
            exec(QString::fromLatin1(c.underneath) + QStringLiteral(" WHERE ID = ?"), {id});
        }
        games::GameEdit edited = *read;
        c.edit(edited);
        if (c.refused == nullptr) {
            EXPECT_EQ(games::saveGame(edited, &*read), id);
        } else {
            try {
                games::saveGame(edited, &*read);
                ADD_FAILURE() << "written";
            } catch (const dao::Error& e) {
                EXPECT_EQ(e.number(), games::ERR_CHANGED_ELSEWHERE);
                EXPECT_TRUE(e.description().contains(u'(' + QString::fromLatin1(c.refused) + u')'))
                    << e.description().toStdString();
            }
        }
        EXPECT_EQ(stored(id), QString::fromLatin1(c.after));
    }
}

// Guard: a caller that loads and saves at once (no row as read) writes as before, and a row gone is
// still refused as gone.
TEST_F(GameEditTest, SaveWithoutTheRowAsReadWritesAndAGoneRowIsRefused)
{
    const qint32 id = finalGame();
    std::optional<games::GameEdit> g = games::loadGame(id);
    ASSERT_TRUE(g);
    exec(QString::fromLatin1(MOVE) + QStringLiteral(" WHERE ID = ?"), {id});
    g->comments = QStringLiteral("rain");
    EXPECT_EQ(games::saveGame(*g), id);
    EXPECT_EQ(stored(id), QStringLiteral("Final 3-5-1-4||rain"));

    const std::optional<games::GameEdit> read = games::loadGame(id);
    exec(QStringLiteral("DELETE FROM Game WHERE ID = ?"), {id});
    try {
        games::saveGame(*read, &*read);
        ADD_FAILURE() << "written";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::Error::NoCurrentRecord);
    }
}

} // namespace
