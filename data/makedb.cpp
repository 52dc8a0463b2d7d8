// Builds the database that ships with the program: the catalogue's tables and indexes, then the
// rows of the SQL files given, written beside the target and renamed into place.

#include <cstdio>

#include <QCoreApplication>
#include <QFile>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exit code 2 means bad usage; every other failure exits with 1.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tv_makedb OUTPUT [ROWS.sql ...]\n");
        return 2;
    }
    const QString target = args.at(1);
    // The database is built under OUTPUT.new, so the target is untouched until every step
    // succeeded; a leftover from an earlier run goes first.
    const QString work = target + QStringLiteral(".new");
    QFile::remove(work);
    try {
        dao::Database db;
        db.open(work, dao::Database::Mode::Create);
        db.setSchema(frame::catalogue());
        frame::createSchema(db);
        // The rows of every SQL file share one transaction; an unreadable file returns before the
        // commit.
        dao::Transaction tx(db);
        for (qsizetype i = 2; i < args.size(); ++i) {
            QFile f(args.at(i));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "tv_makedb: cannot read %s\n", qUtf8Printable(args.at(i)));
                return 1;
            }
            // A file's whole text goes to the database as one execute call.
            db.execute(QString::fromUtf8(f.readAll()));
        }
        tx.commit();
        db.compact();
        QString detail;
        if (!db.integrityCheck(&detail)) {
            std::fprintf(stderr, "tv_makedb: integrity check failed: %s\n", qUtf8Printable(detail));
            return 1;
        }
        db.close();
    } catch (const dao::Error& e) {
        std::fprintf(stderr, "tv_makedb: %s\n", e.what());
        return 1;
    }
    // QFile::rename fails when the new name already exists, so the old target is removed first.
    QFile::remove(target);
    if (!QFile::rename(work, target)) {
        std::fprintf(stderr, "tv_makedb: cannot write %s\n", qUtf8Printable(target));
        return 1;
    }
    return 0;
}
