#pragma once

#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "maintenance/RangeCopier.h"
#include "maintenance/SideFile.h"
#include "maintenance/TablePlan.h"

namespace maintenance::filework {

// A share of a large table's ranges holds no fewer keys than this.
constexpr quint64 MIN_KEYS_PER_SHARE = 512;

// What the copier of one share kept, and whether it missed a row.
struct ShareCopied
{
    qint64 kept = 0;
    bool gap = false;
};

// Copies shares of a table's ranges side by side, each into a side file of its own (RangeCopier),
// with the table's indexes made there after its rows: copiers on threads of their own, each with
// its own reading of the damaged file, take the shares in key order. The shares are handed over in
// that order as each is copied (take), so that the copy takes in one while later ones are copied.
// A copier that meets an error stops the others as they read, and every share answers with that
// error; the threads are joined and the side files removed when it goes.
class ShareCopiers
{
public:
    ShareCopiers(const QString& beside,
        const QString& from,
        const TablePlan& plan,
        const QStringList& columns,
        const QStringList& indexes,
        const QList<QList<KeyRange>>& shares,
        int threads);

    ~ShareCopiers()
    {
        stop();
    }

    ShareCopiers(const ShareCopiers&) = delete;
    ShareCopiers& operator=(const ShareCopiers&) = delete;

    qsizetype count() const
    {
        return m_shares.size();
    }

    // Waits for share i, telling the window that the step goes on; answers what it kept, or throws
    // the error its copier met.
    ShareCopied take(qsizetype i);

    const QString& sidePath(qsizetype i) const
    {
        return m_sides.at(size_t(i))->path();
    }

    // The first key of share i's ranges.
    qint64 firstKey(qsizetype i) const
    {
        return m_shares.at(i).first().first;
    }

    // Removes share i's side file, once the copy has taken it in.
    void drop(qsizetype i)
    {
        m_sides.at(size_t(i)).reset();
    }

private:
    void stop();

    void work();

    // Stops every copier. The first failure is the cause that each share failing after it answers
    // with: those failed for it (stopped, or interrupted as they read).
    std::exception_ptr failure(const std::exception_ptr& e);

    void copyShare(dao::Database& src, size_t i);

    // A copier looks at the stop as it reads and writes, as the check of a table's rules does: once
    // one has failed, the repair's error waits for no other to copy the rest of its share.
    void lookForTheStop(dao::Database& db);

    static int stopped(void* self)
    {
        return static_cast<ShareCopiers*>(self)->m_stop ? 1 : 0;
    }

    static constexpr int STEPS_BETWEEN_LOOKS = 1000;

    const QString m_from;
    const QString m_table;
    const QStringList m_columns;
    const QStringList m_indexes;
    const QList<QList<KeyRange>> m_shares;
    std::vector<std::unique_ptr<SideFile>> m_sides;
    std::vector<std::promise<ShareCopied>> m_done;
    std::vector<std::future<ShareCopied>> m_copied;
    std::atomic<size_t> m_next {0};
    std::atomic<bool> m_stop {false};
    std::mutex m_failing;
    std::exception_ptr m_cause; // the first failure, under m_failing
    std::vector<std::thread> m_threads;
};

} // namespace maintenance::filework
