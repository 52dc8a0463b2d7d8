#pragma once

#include <exception>

#include <QString>

#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"

namespace STATCALC::detail {

// Runs work(db) on APPGLOB::gDatabase as one unit of work: committed when it returns, rolled back
// when it throws, and the failure handed to report as a dao::Error (other exceptions with the
// number 0). True when the unit was committed.
template <typename Work, typename Report> bool runInOneUnit(Work&& work, Report&& report)
{
    dao::Database& db = APPGLOB::gDatabase;
    try {
        dao::Transaction unit(db);
        work(db);
        unit.commit();
        return true;
    } catch (const dao::Error& e) {
        report(e);
    } catch (const std::exception& e) {
        report(dao::Error(0, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

} // namespace STATCALC::detail
