// Writes 100,000 Play rows in one transaction and reads them back (every column of every row),
// through the database layer and through the raw sqlite3 API, so that the layer's overhead can be
// compared. The read-only cases walk one file written once: the streaming reader, the snapshot
// recordset and raw sqlite3, each with the heap the walk added at its largest (heap_kb).

#include <algorithm>
#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Reader.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"

#include <malloc.h>

namespace {

// Rows per game in every write case and in the read file; the sums below scale with it.
constexpr int ROWS = 100000;
// Nine placeholders, bound in order by writeRows through the layer and by rawWriteRead's
// sqlite3_bind_* calls at indexes 1 to 9, so the two must change together.
const QString INSERT
    = QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, PlayerID, BattingOrder) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The ROWS Play rows of one game, in one transaction through the layer's cached statement.
void writeRows(dao::Database& db)
{
    // All ROWS inserts share this one transaction, committed once at the end.
    dao::Transaction tx(db);
    // Fetched once outside the loop, so each row only rebinds and runs the same statement.
    dao::Statement& st = db.cached(INSERT);
    for (int i = 0; i < ROWS; ++i) {
        // Only Pos and BattingOrder vary: i % 30 runs 0..29 and i % 9 + 1 runs 1..9, e.g. i = 31
        // gives 1 and 5.
        st.execute({1,
            QStringLiteral("1."),
            QStringLiteral(" 7 Single to left"),
            7,
            2,
            3,
            i % 30,
            QStringLiteral("12[7]"),
            i % 9 + 1});
    }
    tx.commit();
}

// Times the layer's write of ROWS rows plus a snapshot read of them; making the new file each
// iteration is paused out.
void daoWriteRead(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        dao::Database db;
        db.open(dir.filePath(QStringLiteral("b.mdb")), dao::Database::Mode::Create);
        db.setSchema(frame::catalogue());
        frame::createSchema(db);
        state.ResumeTiming();
        writeRows(db);
        // The whole game is read back through a Recordset in insertion order.
        dao::Recordset rs(db, QStringLiteral("SELECT * FROM Play WHERE GameID = ? ORDER BY ID"), {1});
        qint64 sum = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Each row adds Num 7 plus the 17 characters of its Desc, so a full read sums 100,000
            // × 24 = 2,400,000; the sum only keeps the reads from being optimized away.
            sum += rs.field(QStringLiteral("Num")).toLongLong() + rs.field(QStringLiteral("Desc")).toString().size();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Same work as daoWriteRead through the plain sqlite3 C API, for comparison with the layer.
void rawWriteRead(benchmark::State& state)
{
    const QByteArray insert = INSERT.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        {
            // The layer only creates the schema; its Database ends with this scope before sqlite3
            // opens the same file on its own connection.
            dao::Database db;
            db.open(dir.filePath(QStringLiteral("b.mdb")), dao::Database::Mode::Create);
            frame::createSchema(db);
        }
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("b.mdb")).toUtf8().constData(), &db);
        // Still untimed: sets sqlite's EXTRA sync level on the raw connection before the timed
        // writes.
        sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at once; all rows then go in under one commit, as
        // in writeRows.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Length -1 makes sqlite read the SQL up to its terminating NUL.
        sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr);
        for (int i = 0; i < ROWS; ++i) {
            // The strings are converted per row, as a caller binding fresh values would;
            // SQLITE_TRANSIENT makes sqlite copy them at bind time, so the buffers may go at the
            // end of the loop body.
            const QByteArray codes = QStringLiteral("1.").toUtf8();
            const QByteArray desc = QStringLiteral(" 7 Single to left").toUtf8();
            const QByteArray pid = QStringLiteral("12[7]").toUtf8();
            sqlite3_bind_int(st, 1, 1);
            sqlite3_bind_text(st, 2, codes.constData(), int(codes.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, 7);
            sqlite3_bind_int(st, 5, 2);
            sqlite3_bind_int(st, 6, 3);
            sqlite3_bind_int(st, 7, i % 30);
            sqlite3_bind_text(st, 8, pid.constData(), int(pid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 9, i % 9 + 1);
            sqlite3_step(st);
            // Reset lets the statement run again; the next row's binds overwrite the old values.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM Play WHERE GameID = ? ORDER BY ID", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, 1);
        qint64 sum = 0;
        // Every column of every row is fetched into a Qt value, as a reader of the rows would.
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Every column is converted, but only columns 3 and 4 feed the sum.
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    const QString text = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                    sum += c == 3 ? text.size() : 0;
                } else {
                    const qint64 v = sqlite3_column_int64(st, c);
                    sum += c == 4 ? v : 0;
                }
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

// The file of the read-only cases, written once.
struct ReadFile
{
    // Declared before path: members are built in declaration order, so the directory exists when
    // path is computed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("r.mdb"));

    // Writes the file through the layer as the write cases do, so every read case sees the same
    // ROWS rows.
    ReadFile()
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::Create);
        db.setSchema(frame::catalogue());
        frame::createSchema(db);
        writeRows(db);
    }
};

const QString& readFile()
{
    // A function-local static is built on the first call only, so the file is written once per
    // process and stays until exit, shared by all three read cases.
    static const ReadFile file;
    return file.path;
}

const QString SELECT_PLAYS = QStringLiteral("SELECT * FROM Play WHERE GameID = ? ORDER BY ID");

// Heap in use now, for the growth a walk causes.
qint64 heapInUse()
{
    // glibc's count of heap bytes in use; differences from a baseline give the growth a walk
    // causes.
    return qint64(mallinfo2().uordblks);
}

// Every column of every row fetched as a value, and the heap the walk added at its largest (sampled
// every 1,000 rows).
template <typename Rows> qint64 walkEveryColumn(Rows& rs, qint64 heapBefore, qint64& heapPeak)
{
    qint64 sum = 0;
    int row = 0;
    // Needs only eof, moveNext, fieldCount and field(int), so the Reader and the Recordset are
    // walked by the same code.
    for (; !rs.eof(); rs.moveNext(), ++row) {
        const int n = rs.fieldCount();
        for (int c = 0; c < n; ++c) {
            const QVariant v = rs.field(c);
            sum += c == 3 ? v.toString().size() : c == 4 ? v.toLongLong() : 0;
        }
        // Samples rows 0, 1000, ..., 99000, 100 times a walk, so a peak between samples can be
        // missed.
        if (row % 1000 == 0) {
            heapPeak = std::max(heapPeak, heapInUse() - heapBefore);
        }
    }
    return sum;
}

// The file is opened once outside the loop; each iteration times building the Reader and walking
// it.
void daoStreamRead(benchmark::State& state)
{
    dao::Database db;
    db.open(readFile(), dao::Database::Mode::ReadWrite);
    db.setSchema(frame::catalogue());
    qint64 heapPeak = 0;
    for (auto _ : state) {
        const qint64 before = heapInUse();
        dao::Reader rs(db, SELECT_PLAYS, {1});
        benchmark::DoNotOptimize(walkEveryColumn(rs, before, heapPeak));
    }
    // The largest growth over all iterations, in KiB.
    state.counters["heap_kb"] = double(heapPeak) / 1024.0;
}

void daoSnapshotRead(benchmark::State& state)
{
    dao::Database db;
    db.open(readFile(), dao::Database::Mode::ReadWrite);
    db.setSchema(frame::catalogue());
    qint64 heapPeak = 0;
    for (auto _ : state) {
        const qint64 before = heapInUse();
        dao::Recordset rs(db, SELECT_PLAYS, {1});
        // Also sampled right after construction, so heap taken by building the snapshot counts
        // before the first row is walked.
        heapPeak = std::max(heapPeak, heapInUse() - before);
        benchmark::DoNotOptimize(walkEveryColumn(rs, before, heapPeak));
    }
    state.counters["heap_kb"] = double(heapPeak) / 1024.0;
}

// Raw sqlite3 counterpart of the read cases, on the same file and query, with the same sampling.
void rawRead(benchmark::State& state)
{
    readFile();
    sqlite3* db = nullptr;
    sqlite3_open(readFile().toUtf8().constData(), &db);
    qint64 heapPeak = 0;
    for (auto _ : state) {
        const qint64 before = heapInUse();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Play WHERE GameID = ? ORDER BY ID", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, 1);
        qint64 sum = 0;
        int row = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    const QString text = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                    sum += c == 3 ? text.size() : 0;
                } else {
                    const qint64 v = sqlite3_column_int64(st, c);
                    sum += c == 4 ? v : 0;
                }
            }
            // Post-increment tests the old count, so as in walkEveryColumn rows 0, 1000, ... are
            // sampled.
            if (row++ % 1000 == 0) {
                heapPeak = std::max(heapPeak, heapInUse() - before);
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["heap_kb"] = double(heapPeak) / 1024.0;
}

} // namespace

// Fixed iteration counts: five per read case, three for the write-and-read cases.
BENCHMARK(daoStreamRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(daoSnapshotRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(rawRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(daoWriteRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(rawWriteRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
