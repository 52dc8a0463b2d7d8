#include <algorithm>
#include <memory>
#include <optional>

#include <QDir>
#include <QFileInfo>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/Upgrade.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileSteps.h"
#include "maintenance/Salvage.h"
#include "maintenance/StatsRecount.h"
#include "maintenance/WorkingFileLock.h"
#include "platform/MsgBox.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance {

namespace {

using namespace filework;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::replaceFile;
using platform::syncPath;
using platform::takeMode;

// Keys as the user reads them: runs of neighbouring keys as "first-last", the first MOST_RUNS runs
// and how many keys follow.
QString keysNamed(const QList<qint64>& keys)
{
    constexpr int MOST_RUNS = 20;
    QStringList runs;
    qsizetype at = 0;
    while (at < keys.size() && runs.size() < MOST_RUNS) {
        qsizetype end = at;
        while (end + 1 < keys.size() && keys.at(end + 1) == keys.at(end) + 1) {
            ++end;
        }
        runs << (end == at ? QString::number(keys.at(at)) : QStringLiteral("%1-%2").arg(keys.at(at)).arg(keys.at(end)));
        at = end + 1;
    }
    QString named = runs.join(QStringLiteral(", "));
    if (at < keys.size()) {
        named += QStringLiteral(" and %1 more").arg(keys.size() - at);
    }
    return named;
}

// Tells which tables lost rows, which could not be reached at all and whose key counters were
// rebuilt, which rows were kept from damaged pages, and asks whether the salvaged copy may replace
// the working file. Where whole tables could not be reached, or rows whose table could not be told
// were left, the user is told so and pointed to a backup, never that every row was saved.
bool agreeToReplace(const SalvageLosses& losses, const QString& keptAs)
{
    const QString restore = QStringLiteral("restore a backup (File > Utilities > Restore) to get them back:\n");
    QString text = QStringLiteral("The database could not be read whole.");
    if (!losses.definitionsLost.isEmpty()) {
        QStringList lines;
        for (const QString& table : losses.definitionsLost) {
            lines << QStringLiteral("%1: definition lost").arg(table);
        }
        text += QStringLiteral(" The definitions of these tables were lost with a damaged part of the file, so their "
                               "rows could not be reached and the repaired copy holds them empty; ")
            + restore + lines.join(u'\n') + QStringLiteral("\n\n");
    }
    if (!losses.orderUnknown.isEmpty()) {
        text += QString(text.endsWith(u'.') ? QStringLiteral(" ") : QString())
            + QStringLiteral("The order of the columns of these tables could not be told from the damaged file, so "
                             "none of their values was guessed and the repaired copy holds them empty; ")
            + restore + losses.orderUnknown.join(QStringLiteral(", ")) + QStringLiteral("\n\n");
    }
    if (!losses.leavesLeft.isEmpty()) {
        text += QString(text.endsWith(u'.') ? QStringLiteral(" ") : QString())
            + QStringLiteral("Rows were found on parts of the file that no table reaches any more, whose records fit "
                             "more than one table, so they were left out; ")
            + restore + losses.leavesLeft.join(u'\n') + QStringLiteral("\n\n");
    }
    const bool whole = losses.definitionsLost.isEmpty() && losses.orderUnknown.isEmpty() && losses.leavesLeft.isEmpty();
    text += whole ? QStringLiteral(" Every row that could be read was saved in a repaired copy")
                  : QStringLiteral("Every other row that could be read was saved in the repaired copy");
    // Only a table that lost rows is told among those that did; one whose rows cut off from its tree
    // were all found on its leaves was read whole, and is told so.
    QStringList lostLines;
    QStringList wholeLines;
    QStringList toCheck;
    QStringList deleted;
    for (const auto& l : losses.tables) {
        if (!l.possiblyDeleted.isEmpty()) {
            deleted << QStringLiteral("%1: %2 row(s), keys %3")
                           .arg(l.table)
                           .arg(l.possiblyDeleted.size())
                           .arg(keysNamed(l.possiblyDeleted));
        }
        const QString found = l.found > 0
            ? QStringLiteral(" (%1 of them found on pages the damaged table no longer reached)").arg(l.found)
            : QString();
        if (l.lost < 0) {
            lostLines << QStringLiteral("%1: some rows lost (how many is not known), %2 kept").arg(l.table).arg(l.kept)
                    + found;
        } else if (l.lost > 0) {
            lostLines << QStringLiteral("%1: %2 row(s) lost, %3 kept").arg(l.table).arg(l.lost).arg(l.kept) + found;
        } else if (l.found > 0) {
            wholeLines << QStringLiteral("%1: %2 row(s)").arg(l.table).arg(l.kept) + found;
        }
        if (!l.fromDamagedPages.isEmpty()) {
            toCheck << QStringLiteral("%1: %2 row(s), keys %3")
                           .arg(l.table)
                           .arg(l.fromDamagedPages.size())
                           .arg(keysNamed(l.fromDamagedPages));
        }
    }
    text += lostLines.isEmpty() ? QStringLiteral(".")
                                : QStringLiteral("; these tables lost rows:\n") + lostLines.join(u'\n');
    if (!wholeLines.isEmpty()) {
        text += QStringLiteral("\n\nThese tables were read whole from their leaves, though the damage had cut some of "
                               "their rows off from the rest:\n")
            + wholeLines.join(u'\n');
    }
    if (!toCheck.isEmpty()) {
        text += QStringLiteral("\n\nThese rows were kept from damaged parts of the file; their values may be "
                               "damaged too, so check them in the technical-support editor:\n")
            + toCheck.join(u'\n');
    }
    if (!deleted.isEmpty()) {
        text += QStringLiteral("\n\nThese rows were found on parts of the file that no table reaches any more, or "
                               "reaches only through damage, and no index of their table names them: they may be rows "
                               "that were deleted, so they were left out:\n")
            + deleted.join(u'\n');
    }
    if (!losses.leftOut.isEmpty()) {
        text += QStringLiteral("\n\nThese definitions, which Tallyvane never makes and which stand in the way of its "
                               "work, are left out of the repaired copy: %1.")
                    .arg(losses.leftOut);
    }
    if (!losses.counters.isEmpty()) {
        text += QStringLiteral("\n\nThe key counters of these tables could not be read; each now goes on above the "
                               "largest key kept in its table or named by a row kept in another:\n")
            + losses.counters.join(QStringLiteral(", "));
    }
    text += QStringLiteral("\n\nReplace the working database with the repaired copy? The damaged file is kept as %1.")
                .arg(keptAs);
    return platform::msgBox(text, MsgButtons::YesNo, MsgIcon::Question, TITLE_REPAIR) == MsgAnswer::Yes;
}

// Whether the salvage lost rows of a table, or all of them with its definition.
bool lostRows(const SalvageLosses& losses, const QString& table)
{
    const auto named = [&table](const QString& name) {
        return name.compare(table, Qt::CaseInsensitive) == 0;
    };
    return std::any_of(losses.tables.begin(),
               losses.tables.end(),
               [&named](const TableLoss& l) { return named(l.table) && l.lost != 0; })
        || std::any_of(losses.definitionsLost.begin(), losses.definitionsLost.end(), named)
        || std::any_of(losses.orderUnknown.begin(), losses.orderUnknown.end(), named);
}

// The statistics rows the salvage lost counted again from the plays in the salvaged copy at work,
// before it is flushed, checked and put in place, so that the working file is either the damaged one,
// whole, or the repaired one with its recount: the figures of the games and seasons then agree again.
// The damaged file at dbPath still holds the indexes that tell which rows were lost.
StatsRecounted recountInCopy(const QString& work, const QString& dbPath, const SalvageLosses& losses)
{
    const bool gameRows = lostRows(losses, QStringLiteral("Stats"));
    const bool seasonRows = lostRows(losses, QStringLiteral("StatsYTD"));
    if (!gameRows && !seasonRows) {
        return {};
    }
    const frame::OpenResult opened = frame::openDatabaseFile(APPGLOB::gDatabase, work, frame::OpenCheck::Skip);
    if (!opened.ok) {
        StatsRecounted failed;
        failed.failure = opened.message;
        return failed;
    }
    StatsRecounted recounted
        = recountLostStatistics(dbPath, gameRows, seasonRows, lostRows(losses, QStringLiteral("Play")));
    APPGLOB::gmCloseDatabase();
    return recounted;
}

// The whole-file check of the working file, and what start-up also holds it to: a definition that
// lacks what no upgrade adds is damage (the program wrote every such column). Empty when sound; the
// definitions the program never makes (frame::strayDefinitions) of a sound file then go to strays.
QString damageOf(const QString& dbPath, QList<frame::StrayDefinition>* strays)
{
    // Whether there is damage is all the repair needs to know: the check stops at the first problem.
    if (QString damage = checkFile(dbPath, 1); !damage.isEmpty()) {
        return damage;
    }
    try {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        if (const QStringList missing = frame::missingBeyondUpgrade(db); !missing.isEmpty()) {
            return QStringLiteral("Its tables' definitions lack %1.").arg(missing.join(QStringLiteral(", ")));
        }
        *strays = frame::strayDefinitions(db);
    } catch (const dao::Error& e) {
        return e.text();
    }
    return {};
}

// The repair's work file in folder: "Pack####.MDB", or when a leftover of an earlier failure holds
// that name (it is not touched), a hidden work file beside it. Both are the program's own names,
// which start-up sweeps; no other file of the folder is taken.
QString repairWorkPath(const QString& folder)
{
    const QString work = QDir(folder).filePath(platform::REPAIR_WORK_NAME);
    // A dangling link is a taken name too: nothing is ever created through it.
    if (!QFileInfo::exists(work) && !QFileInfo(work).isSymLink()) {
        return work;
    }
    return platform::besideWorkPath(work);
}

// The work file made ready to be the working file: its permissions, and the one-program lock, which
// goes with the file as for the restore.
std::unique_ptr<frame::DatabaseLock> lockedCopy(const QString& work, const QString& dbPath)
{
    takeMode(work, dbPath);
    auto lock = frame::acquireDatabaseLock(work);
    if (!lock) {
        fileError(QStringLiteral("Could not lock %1").arg(work));
    }
    return lock;
}

// Drops the definitions the program never makes (frame::strayDefinitions) from the copy at path.
// Answers them, named; empty when there were none.
QString leaveOutStrayDefinitions(const QString& path)
{
    dao::Database db;
    db.open(path);
    const QList<frame::StrayDefinition> strays = frame::strayDefinitions(db);
    for (const frame::StrayDefinition& d : strays) {
        db.execute(QStringLiteral("DROP %1 main.%2")
                       .arg(d.type == u"trigger" ? QStringLiteral("TRIGGER") : QStringLiteral("VIEW"),
                           dao::quoteIdent(d.name)));
    }
    return frame::strayDefinitionsNamed(strays);
}

// A compacted copy of the sound working file, on disk and checked, without the definitions the
// program never makes. Answers those left out, named; empty when there were none.
QString compactedCopy(const QString& dbPath, const QString& work)
{
    progressTo(2, 3, QStringLiteral("Compacting the database..."));
    copyDatabase(dbPath, work);
    const QString leftOut = leaveOutStrayDefinitions(work);
    reached(QStringLiteral("work copy written"));
    progressTo(3, 3, QStringLiteral("Checking the compacted copy..."));
    flushAndVerify(work, CopyCheck::Whole);
    return leftOut;
}

// Where a salvage put the working file: the salvaged copy, its name, and the second name the damaged
// file is kept under, with how far the steps came. Recorded as each step is taken, so that a failure
// is taken back from the record, never guessed from the files on disk.
struct Salvaged
{
    QString work;
    QString kept;
    bool replaced = false; // the salvaged copy has been renamed over the working file
};

// Puts the damaged file back as the working file, in place of the salvaged copy that was renamed
// over it: its second name renamed back. Answers what the user is told of the working file.
QString damagedFileBack(const Salvaged& s)
{
    try {
        moveFile(s.kept, workingDatabasePath());
        syncPath(QFileInfo(workingDatabasePath()).absolutePath(), true);
        return QStringLiteral("The damaged database file is back in place, as it was.");
    } catch (const dao::Error& e) {
        return QStringLiteral("The damaged database file is kept as %1; it could not be put back in place: %2")
            .arg(s.kept, e.description());
    }
}

// Takes back what a repair that failed had done. A compacted copy's replacement of the working file
// is undone (undoReplacement). A salvaged copy that still waits under its work name goes, with the
// second name the damaged file was kept under; one that was renamed over the working file gives its
// place back to the damaged file. Answers what the user is told of the working file.
QString putBack(const Salvaged& s, std::unique_ptr<frame::DatabaseLock>& copyLock)
{
    copyLock.reset();
    QString told = QStringLiteral("The working database is as it was.");
    if (s.replaced) {
        told = damagedFileBack(s);
    } else {
        removeQuietly(s.work);
        removeQuietly(s.work + QStringLiteral("-journal"));
        removeQuietly(s.kept);
    }
    try {
        undoReplacement();
    } catch (const dao::Error&) {
        // What is left is settled at the next start.
    }
    return told;
}

} // namespace

QString keepDamagedAside()
{
    APPGLOB::gmCloseDatabase();
    const QString dbPath = workingDatabasePath();
    const QString kept = keepDamagedName(QFileInfo(dbPath).absolutePath());
    try {
        moveFile(dbPath, kept);
        const QString journal = dbPath + QStringLiteral("-journal");
        if (QFileInfo::exists(journal)) {
            moveFile(journal, kept + QStringLiteral("-journal"));
        }
        syncPath(QFileInfo(dbPath).absolutePath(), true);
    } catch (const dao::Error& e) {
        platform::msgBox(
            QStringLiteral("The damaged database file %1 could not be moved aside.\n").arg(dbPath) + e.description(),
            MsgButtons::Ok,
            MsgIcon::Critical);
        return {};
    }
    return kept;
}

// A repair replaces the working file only with a copy made and checked beside it. A sound file
// compacted is put in place as a restore is: the copy waits as the replacement, the working file is
// kept as the next system backup, the copy is renamed over it and opened, and only then does the
// replaced file become the system backup; a kill leaves the working file with the previous system
// backup or the compacted file with the old one as the system backup (the next start settles which),
// and a failure puts the working file back. A damaged file is salvaged into the copy, the statistics
// rows it lost counted again there, and kept under a name of its own before the copy is renamed over
// it; the system backup is not touched then.
bool repairDatabase(bool compact)
{
    const QString dbPath = workingDatabasePath();
    const QString folder = QFileInfo(dbPath).absolutePath();
    // No other connection writes while the file is read and replaced; one that does refuses the
    // repair before anything is read, and the program's own connection stays open and untouched.
    std::optional<WorkingFileLock> lock;
    try {
        lock.emplace(dbPath);
    } catch (const dao::Error& e) {
        if (isBusy(e)) {
            platform::msgBox(QStringLiteral("Error while repairing the database:\n") + frame::lockedByAnother(dbPath));
            return false;
        }
        // A file SQLite cannot open is damaged; the salvage below says so.
    }
    APPGLOB::gmCloseDatabase();
    progressTo(1, 3, QStringLiteral("Checking the database..."));
    QList<frame::StrayDefinition> strays;
    const QString damage = damageOf(dbPath, &strays);
    const auto failed = [&](bool damaged, const QString& why) {
        lock.reset();
        platform::msgBox((damaged ? QStringLiteral("Error while repairing the database:\n")
                                  : QStringLiteral("Error while Compacting the database:\n"))
            + why);
        // A damaged file is opened only after its check, which refuses it and says why.
        reopen(damaged ? frame::OpenCheck::Quick : frame::OpenCheck::Skip);
        return false;
    };
    // A trigger or a view that does not read is left out of a compacted copy.
    const bool rebuild = compact || !damage.isEmpty() || !strays.isEmpty();
    QString leftOut;
    std::unique_ptr<frame::DatabaseLock> copyLock;
    Salvaged salvaged;
    SalvageLosses losses;
    StatsRecounted recounted;
    if (rebuild) {
        QString& work = salvaged.work;
        try {
            work = repairWorkPath(folder);
            if (damage.isEmpty()) {
                leftOut = compactedCopy(dbPath, work);
                copyLock = lockedCopy(work, dbPath);
                stageReplacement(work);
                keepNextSystemBackup();
                replaceWorkingFile();
                reached(QStringLiteral("working file replaced"));
            } else {
                progressTo(2, 3, QStringLiteral("Saving every row that can be read..."));
                losses = salvageDatabase(dbPath, work);
                recounted = recountInCopy(work, dbPath, losses);
                progressTo(3, 3, QStringLiteral("Checking the repaired copy..."));
                // Every value the salvage wrote was held to its column's rules as it was written.
                flushAndVerify(work, CopyCheck::RulesHeld);
                reached(QStringLiteral("work copy written"));
                const QString keepAs = keepDamagedName(folder);
                if (!losses.isEmpty() && !agreeToReplace(losses, QFileInfo(keepAs).fileName())) {
                    removeQuietly(work);
                    lock.reset();
                    reopen(frame::OpenCheck::Quick);
                    return false;
                }
                // The damaged file stays, under a name of its own; nothing of the user's is replaced.
                if (!linkAs(dbPath, keepAs)) {
                    platform::copyFileBytes(dbPath, keepAs);
                }
                salvaged.kept = keepAs;
                reached(QStringLiteral("damaged file kept"));
                copyLock = lockedCopy(work, dbPath);
                replaceFile(work, dbPath);
                salvaged.replaced = true;
                reached(QStringLiteral("working file replaced"));
            }
        } catch (const dao::Error& e) {
            const QString told = putBack(salvaged, copyLock);
            return failed(!damage.isEmpty(),
                isFull(e)               ? fullDiskMessage(folder, told)
                    : salvaged.replaced ? e.description() + u'\n' + told
                                        : e.description());
        }
    }
    lock.reset();
    if (salvaged.replaced) {
        // The salvaged copy is opened as start-up opens a file; one that would not open gives its place
        // back to the damaged file, and the user is told so. Its check was made (verify) on these very
        // bytes just before it was renamed into place, and is not made twice.
        const frame::OpenResult opened = frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath, frame::OpenCheck::Skip);
        if (!opened.ok) {
            const QString told = putBack(salvaged, copyLock);
            return failed(
                true, QStringLiteral("The repaired copy could not be opened.\n") + opened.message + u'\n' + told);
        }
    } else if (!reopen()) {
        if (copyLock && damage.isEmpty()) {
            // The compacted file would not open: the working file it replaced goes back.
            copyLock.reset();
            try {
                undoReplacement();
                reopen();
            } catch (const dao::Error&) {
                // The replaced file waits as the next system backup; the next start puts it in place.
            }
        }
        return false;
    }
    if (copyLock) {
        frame::keepDatabaseLock(std::move(copyLock));
    }
    if (rebuild && damage.isEmpty()) {
        try {
            keepReplacedFileAsSystemBackup();
        } catch (const dao::Error&) {
            // The replaced file waits as the next system backup; the next start puts it in place.
        }
    }
    QString repaired = rebuild ? QStringLiteral("Database Repaired and Deleted Records have been Removed!")
                               : QStringLiteral("Database Repaired... Deleted Records have not been Removed!");
    if (!leftOut.isEmpty()) {
        repaired += QStringLiteral("\n\nThese definitions, which Tallyvane never makes and which stood in the way of "
                                   "its work, were left out of the repaired file: %1.")
                        .arg(leftOut);
    }
    if (const QString counted = recounted.told(); !counted.isEmpty()) {
        repaired += QStringLiteral("\n\n") + counted;
    }
    platform::msgBox(repaired, MsgButtons::Ok, MsgIcon::Exclamation, TITLE_REPAIR);
    return true;
}

} // namespace maintenance
