/*
 * Copies shares of a table on worker threads. The constructor makes one promise, future and side
 * file per share, then starts the threads. Each thread opens its own reading of the damaged file
 * and claims share indexes from the atomic m_next until none remain, answering each through that
 * share's promise. take waits on the futures in order, and stop raises the flag and joins every
 * thread.
 */
#include "maintenance/ShareCopiers.h"

#include <chrono>
#include <system_error>

#include <sqlite3.h>

#include "maintenance/FileSteps.h"
#include "maintenance/Pulse.h"
#include "maintenance/Salvage.h"
#include "platform/Processors.h"
#include "platform/dao/Error.h"

#include <sys/resource.h>
#include <unistd.h>

namespace maintenance::filework {

ShareCopiers::ShareCopiers(const QString& beside,
    const QString& from,
    const TablePlan& plan,
    const QStringList& columns,
    const QStringList& indexes,
    const QList<QList<KeyRange>>& shares,
    int threads)
    : m_from(from)
    , m_table(plan.name)
    , m_columns(columns)
    , m_indexes(indexes)
    , m_shares(shares)
    , m_done(size_t(shares.size()))
{
    // The side files are all made here, on the constructing thread and before any worker starts,
    // so the workers never change m_sides.
    for (std::promise<ShareCopied>& done : m_done) {
        m_copied.push_back(done.get_future());
        m_sides.push_back(std::make_unique<SideFile>(beside, from, plan.definition));
    }
    try {
        for (int t = 0; t < threads; ++t) {
            m_threads.emplace_back([this] { work(); });
        }
    } catch (const std::system_error& e) {
        // The destructor does not run when the constructor throws, so the threads already started
        // are stopped and joined here before the error leaves.
        stop();
        throw dao::Error(SQLITE_NOMEM, QString::fromLocal8Bit(e.what()));
    }
}

ShareCopied ShareCopiers::take(qsizetype i)
{
    std::future<ShareCopied>& copied = m_copied.at(size_t(i));
    // Polls every 100 ms so that the window keeps hearing that the step goes on.
    while (copied.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        Pulse::now();
    }
    return copied.get();
}

void ShareCopiers::stop()
{
    m_stop = true;
    for (std::thread& t : m_threads) {
        t.join();
    }
    m_threads.clear();
}

void ShareCopiers::work()
{
    // The copy's own thread, which moves the other tables meanwhile and takes every share in,
    // comes first when the processors are busy.
    constexpr int NICER = 5;
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), NICER);
    try {
        dao::Database src;
        src.open(m_from, dao::Database::Mode::ReadDamaged);
        lookForTheStop(src);
        // The fetch-and-increment hands each index to exactly one thread, in rising order across
        // all threads.
        for (size_t i = m_next++; i < m_done.size(); i = m_next++) {
            copyShare(src, i);
        }
    } catch (...) {
        // The reading of the damaged file could not be opened: every share still to be copied
        // fails with it.
        const std::exception_ptr cause = failure(std::current_exception());
        // Reached only when opening the source fails, since copyShare catches its own errors; this
        // thread then fails every share still unclaimed.
        for (size_t i = m_next++; i < m_done.size(); i = m_next++) {
            m_done[i].set_exception(cause);
        }
    }
}

std::exception_ptr ShareCopiers::failure(const std::exception_ptr& e)
{
    const std::lock_guard<std::mutex> lock(m_failing);
    // Only the first failure is kept; later callers get that same cause back.
    if (!m_cause) {
        m_cause = e;
    }
    m_stop = true;
    return m_cause;
}

void ShareCopiers::copyShare(dao::Database& src, size_t i)
{
    // A share claimed after the stop fails at once, without touching its side file.
    if (m_stop) {
        m_done[i].set_exception(failure(std::make_exception_ptr(dao::Error(SQLITE_ABORT, QStringLiteral("Stopped")))));
        return;
    }
    try {
        dao::Database& side = m_sides[i]->db();
        lookForTheStop(side);
        RangeCopier copier(src, side, m_table, m_columns);
        for (const KeyRange& r : m_shares.at(qsizetype(i))) {
            if (m_stop) {
                throw dao::Error(SQLITE_ABORT, QStringLiteral("Stopped"));
            }
            copier.copyRange(r.first, r.last);
            reached(QStringLiteral("share range copied"));
        }
        // The indexes are made only after every range's rows are in.
        runDefinitions(side, m_indexes);
        // Closed before the value is set, so the side file is complete when take hands it over.
        side.close();
        m_done[i].set_value({copier.kept(), copier.gap()});
    } catch (...) {
        m_done[i].set_exception(failure(std::current_exception()));
        reached(QStringLiteral("share failed"));
    }
}

void ShareCopiers::lookForTheStop(dao::Database& db)
{
    // SQLite calls stopped every STEPS_BETWEEN_LOOKS steps; a nonzero answer interrupts the
    // running statement, which then throws.
    sqlite3_progress_handler(db.handle(), STEPS_BETWEEN_LOOKS, &ShareCopiers::stopped, this);
}

int copierThreads()
{
    constexpr int MOST = 8;
    const int processors = platform::processorsAllowed();
    // Fewer than two processors answer 0 copier threads. Otherwise there is one thread per
    // processor, up to 8: 12 processors give 8, and 4 give 4.
    return processors < 2 ? 0 : std::min(processors, MOST);
}

} // namespace maintenance::filework
