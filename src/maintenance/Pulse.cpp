/*
 * Installs an SQLite progress handler on the database for the Pulse's lifetime, only when a report
 * callback is set, so that a long statement calls now(), which reports the shared progress()
 * state's current step at most once per 100 ms.
 */
#include "maintenance/Pulse.h"

#include <chrono>

#include <sqlite3.h>

#include "maintenance/FileSteps.h"
#include "platform/dao/Database.h"

namespace maintenance::filework {

namespace {

constexpr int OPS_BETWEEN_PULSES = 20000;

} // namespace

Pulse::Pulse(dao::Database& db)
    : m_handle(progress().report ? db.handle() : nullptr)
{
    if (m_handle) {
        sqlite3_progress_handler(m_handle, OPS_BETWEEN_PULSES, &Pulse::beat, nullptr);
    }
}

Pulse::~Pulse()
{
    if (m_handle) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
}

int Pulse::beat(void*)
{
    now();
    // Returning 0 lets the running statement go on; a nonzero value would interrupt it.
    return 0;
}

void Pulse::now()
{
    Progress& p = progress();
    const auto at = std::chrono::steady_clock::now();
    if (p.report && at - p.last >= std::chrono::milliseconds(100)) {
        p.last = at;
        p.report(p.step, p.steps, p.what);
    }
}

} // namespace maintenance::filework
