#include <QFileInfo>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameStatus.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileSteps.h"
#include "platform/MsgBox.h"
#include "platform/StorableText.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Transaction.h"

namespace maintenance {

namespace {

using namespace filework;
using platform::MsgButtons;
using platform::MsgIcon;

// The rows of one table of the export, as the condition on the working table and its values.
struct ExportRows
{
    QString table;
    QString condition;
    QVariantList params;
};

// A text an earlier version stored with a control character (a tab or line break in a team's name)
// goes out as the import of every installation takes it: each run of them a blank, a text of
// several lines keeping its line breaks and tabs. The working file is left as it is.
void fitTexts(dao::Database& out, const QList<ExportRows>& parts)
{
    for (const ExportRows& part : parts) {
        for (const auto& f : frame::catalogue()->table(part.table)->fields) {
            if (f.type != dao::ColType::Text && f.type != dao::ColType::Memo) {
                continue;
            }
            const platform::TextLines lines = f.multiLine ? platform::TextLines::Several : platform::TextLines::One;
            const QString column = dao::quoteIdent(f.name);
            for (const auto& r : out.queryRows(QStringLiteral("SELECT rowid, %1 FROM main.%2 WHERE typeof(%1) = 'text'")
                                                   .arg(column, part.table))) {
                const QString stored = r.at(1).toString();
                const QString fit = platform::storableText(stored, lines);
                if (fit != stored) {
                    out.execute(QStringLiteral("UPDATE main.%1 SET %2 = ? WHERE rowid = ?").arg(part.table, column),
                        {fit, r.at(0)});
                }
            }
        }
    }
}

// Writes the export of gameId into the new file target, reading the working file read-only through
// an attachment of its own connection; the working connection is not touched.
void writeGameExport(qint32 gameId, const QString& source, const QString& target)
{
    dao::Database out;
    out.open(target, dao::Database::Mode::Create);
    out.setSchema(frame::catalogue());
    out.execute(QStringLiteral("ATTACH ? AS work"), {readOnlyUri(source)});
    const auto game = out.queryRows(
        QStringLiteral("SELECT ATeamID, ALeagueID, HTeamID, HLeagueID, Status FROM work.Game WHERE ID = ?"), {gameId});
    if (game.isEmpty()) {
        throw dao::Error(0, QStringLiteral("There is no game with the ID %1.").arg(gameId));
    }
    const QVariantList& g = game.constFirst();
    const QVariant aTeam = g.at(0), aLeague = g.at(1), hTeam = g.at(2), hLeague = g.at(3);
    // A team playing itself, or two teams of one league, give one row each: ids stay unique in the file.
    const QList<ExportRows> parts = {
        {QStringLiteral("Setup"), {}, {}},
        {QStringLiteral("Game"), QStringLiteral("ID = ?"), {gameId}},
        {QStringLiteral("Team"), QStringLiteral("ID IN (?, ?)"), {aTeam, hTeam}},
        {QStringLiteral("League"), QStringLiteral("ID IN (?, ?)"), {aLeague, hLeague}},
        // Soft-deleted players the game's statistics name come along, so that their lines survive.
        {QStringLiteral("Player"),
            QStringLiteral("(TeamID IN (?, ?) AND DeleteCode = 0) OR ID IN (SELECT PlayerID FROM work.Stats WHERE "
                           "GameID = ?)"),
            {aTeam, hTeam, gameId}},
        {QStringLiteral("Play"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Stats"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Inning"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Roster"), QStringLiteral("GameID = ?"), {gameId}},
    };
    dao::Transaction unit(out);
    for (const ExportRows& part : parts) {
        const dao::TableDef* def = frame::catalogue()->table(part.table);
        out.execute(def->createTableSql());
        QStringList columns;
        for (const auto& f : def->fields) {
            columns << dao::quoteIdent(f.name);
        }
        const QString list = columns.join(QStringLiteral(", "));
        QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM work.%1").arg(part.table, list);
        if (!part.condition.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + part.condition;
        }
        if (def->keyField().isEmpty()) {
            out.execute(sql, part.params);
        } else {
            out.execute(sql + QStringLiteral(" ORDER BY ") + dao::quoteIdent(def->keyField()), part.params);
        }
        reached(part.table);
    }
    fitTexts(out, parts);
    out.setUserVersion(frame::GAME_EXPORT_VERSION);
    unit.commit();
    out.execute(QStringLiteral("DETACH work"));
    out.close();
}

// The written file must be sound and hold the one game.
void verifyExport(const QString& path, qint32 gameId)
{
    verify(path);
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    const auto ids = db.queryRows(QStringLiteral("SELECT ID FROM Game"));
    if (ids.size() != 1 || ids.constFirst().value(0).toLongLong() != gameId) {
        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("The export file %1 does not hold the game.").arg(path));
    }
}
} // namespace

const QStringList& gameExportTables()
{
    static const QStringList tables = {QStringLiteral("Setup"),
        QStringLiteral("Game"),
        QStringLiteral("Team"),
        QStringLiteral("League"),
        QStringLiteral("Player"),
        QStringLiteral("Play"),
        QStringLiteral("Stats"),
        QStringLiteral("Inning"),
        QStringLiteral("Roster")};
    return tables;
}

bool exportGame(qint32 gameId, const QString& target)
{
    const QString path = QFileInfo(target).absoluteFilePath();
    if (refusedTarget(path)) {
        return false;
    }
    const QVariant status
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {gameId});
    if (status.toString() != frame::gameStatusText(frame::GameStatus::Final)) {
        platform::msgBox(QStringLiteral("Only finalized games can be exported!"),
            MsgButtons::Ok,
            MsgIcon::Critical,
            QStringLiteral("Export Game"));
        return false;
    }

    platform::removeStaleWorkFiles(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    platform::UserFile out(path);
    try {
        reserve(out);
        writeGameExport(gameId, APPGLOB::gDatabase.path(), out.writePath());
        verifyExport(out.writePath(), gameId);
        commit(out);
    } catch (const std::exception& e) {
        const auto* daoError = dynamic_cast<const dao::Error*>(&e);
        const QString said = out.writerFailure(
            daoError ? daoError->text() : QStringLiteral("0:  ") + QString::fromLocal8Bit(e.what()));
        out.cancel();
        platform::msgBox(QStringLiteral("Error occurred during export process.\n") + said,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_EXPORT);
        return false;
    }
    return true;
}

} // namespace maintenance
