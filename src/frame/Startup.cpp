#include "frame/Startup.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/Upgrade.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"

namespace frame {

namespace {

const QString LOCK_FILE = QStringLiteral("tallyvane.lock");

// The numeric value of a setting's text form, rounded half to even into 16 bits; null reads 0.
// A value that does not fit keeps the variable's previous value.
void copySetting(qint16& target, const QVariant& v)
{
    if (v.isNull()) {
        target = 0;
        return;
    }
    const double d = platform::val(v.toString());
    if (std::isfinite(d) && d >= -32768.5 && d <= 32767.5) {
        const qint64 n = platform::roundHalfEven(d);
        if (n >= -32768 && n <= 32767) {
            target = qint16(n);
        }
    }
}

} // namespace

QString alreadyRunningMessage()
{
    return QStringLiteral("Tally") + QStringLiteral(" already running");
}

std::unique_ptr<QLockFile> acquireSingleInstance(const QString& lockDir)
{
    QString dir = lockDir;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    QDir().mkpath(dir);
    auto lock = std::make_unique<QLockFile>(QDir(dir).filePath(LOCK_FILE));
    // A lock left by a program that died is stale at once: its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

SetupRepair repairSetupRow(dao::Database& db)
{
    dao::Transaction tx(db);
    SetupRepair done = SetupRepair::None;
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM Setup WHERE ID = 1")).toLongLong() == 0) {
        const QVariant lowest = db.queryValue(QStringLiteral("SELECT min(ID) FROM Setup"));
        if (lowest.isNull()) {
            db.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (?)"), {1});
            done = SetupRepair::Inserted;
        } else {
            db.execute(QStringLiteral("DELETE FROM Setup WHERE ID <> ?"), {lowest});
            db.execute(QStringLiteral("UPDATE Setup SET ID = 1 WHERE ID = ?"), {lowest});
            done = SetupRepair::Renumbered;
        }
    }
    tx.commit();
    return done;
}

OpenResult openWorkingDatabase(dao::Database& db, const QString& path)
{
    OpenResult r;
    try {
        db.open(path);
        db.setSchema(catalogue());
    } catch (const dao::Error& e) {
        db.close();
        r.message = QStringLiteral("The database file %1 could not be opened.\n%2").arg(path, e.text());
        return r;
    }
    const auto fail = [&](const QString& message) {
        db.close();
        r.message = message;
        return r;
    };
    try {
        const SchemaState state = schemaState(db);
        if (state == SchemaState::Newer) {
            return fail(newerFileMessage(path, db.userVersion()));
        }
        if (!db.tableExists(QStringLiteral("Setup"))) {
            return fail(QStringLiteral("The database file %1 cannot be used: it has no Setup table.").arg(path));
        }
        repairSetupRow(db);
        if (state == SchemaState::NeedsUpgrade) {
            try {
                fmUpdateDatabase(db);
            } catch (const dao::Error& e) {
                return fail(QStringLiteral("The database file %1 could not be brought up to date; it has not been "
                                           "changed.\n%2")
                                .arg(path, e.text()));
            }
        }
        const QStringList missing = missingCatalogueColumns(db);
        if (!missing.isEmpty()) {
            return fail(QStringLiteral("The database file %1 cannot be used: it lacks %2.")
                            .arg(path, missing.join(QStringLiteral(", "))));
        }
    } catch (const dao::Error& e) {
        return fail(QStringLiteral("The database file %1 could not be read.\n%2").arg(path, e.text()));
    }
    r.ok = true;
    return r;
}

StartupResult startDatabase(const QString& workDir)
{
    using namespace APPGLOB;
    StartupResult r;
    QDir::setCurrent(workDir);
    const QString path = QDir(workDir).absoluteFilePath(gsDatabasePath);
    const OpenResult opened = openWorkingDatabase(gDatabase, path);
    if (!opened.ok) {
        r.message = opened.message;
        return r;
    }
    try {
        const auto rows = gDatabase.queryRows(QStringLiteral(
            "SELECT Batters, Fielders, Type, InningRecap, DisplayStats, WebAddr, WebAddrGet, TeamID, InningsPerGame, "
            "CurrentGameID, BattingOrderVisible, DefenseVisible, PlayLogWinVisible, PitchingWinVisible, "
            "ScoreboardWinVisible, Version, Build FROM Setup WHERE ID = 1"));
        const QVariantList s = rows.value(0);
        copySetting(giSetupBatters, s.value(0));
        copySetting(giSetupFielders, s.value(1));
        copySetting(giSportType, s.value(2));
        copySetting(giInningRecap, s.value(3));
        copySetting(giDisplayStats, s.value(4));
        if (!s.value(8).isNull()) {
            copySetting(giSetupInnings, s.value(8));
        }
        gsOwnTeamRuvataID = s.value(7).isNull() ? QString() : s.value(7).toString();
        r.currentGameId = qint32(s.value(9).toLongLong());
        for (int i = 0; i < PanelFlagCount; ++i) {
            const QVariant flag = s.value(10 + i);
            if (!flag.isNull()) {
                r.panels[size_t(i)] = flag.toLongLong() != 0;
            }
        }

        // An upload address the user emptied would leave Send Game Results with nothing to open:
        // it gets the built-in one back. An address the user typed is never replaced.
        dao::Transaction tx(gDatabase);
        gsWebAddr = s.value(5).toString();
        if (gsWebAddr.trimmed().isEmpty()) {
            gsWebAddr = BUILTIN_UPLOAD_ADDRESS;
            gDatabase.execute(QStringLiteral("UPDATE Setup SET WebAddr = ? WHERE ID = 1"), {gsWebAddr});
        }
        gsWebAddrGet = s.value(6).toString();
        if (gsWebAddrGet.trimmed().isEmpty()) {
            gsWebAddrGet = BUILTIN_UPLOAD_ADDRESS;
            gDatabase.execute(QStringLiteral("UPDATE Setup SET WebAddrGet = ? WHERE ID = 1"), {gsWebAddrGet});
        }
        const bool stamped = !s.value(15).isNull() && float(s.value(15).toDouble()) == PROGRAM_VERSION
            && s.value(16).toLongLong() == PROGRAM_BUILD;
        if (!stamped) {
            gDatabase.execute(QStringLiteral("UPDATE Setup SET Version = ?, Build = ? WHERE ID = 1"),
                {double(PROGRAM_VERSION), PROGRAM_BUILD});
        }
        tx.commit();
    } catch (const dao::Error& e) {
        gDatabase.close();
        r.message = QStringLiteral("The settings could not be read from %1.\n%2").arg(path, e.text());
        return r;
    }

    platform::Profile ini;
    if (!ini.writeString(QStringLiteral("Directory"), QStringLiteral("Current"), QDir(workDir).absolutePath())) {
        // Nothing reads the key back; the program works on without it.
        qWarning("Could not write the working folder into %s", qUtf8Printable(ini.filePath()));
    }
    r.ok = true;
    return r;
}

bool storeCurrentGame(qint32 gameId)
{
    if (!APPGLOB::gDatabase.isOpen()) {
        return false;
    }
    try {
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = ? WHERE ID = 1"), {gameId});
        return APPGLOB::gDatabase.changes() == 1;
    } catch (const dao::Error&) {
        return false;
    }
}

QString boardCaption(qint16 sportType)
{
    return sportType != 0 ? QStringLiteral("Tallyvane Baseball") : QStringLiteral("Tallyvane Softball");
}

} // namespace frame
