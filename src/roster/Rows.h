#pragma once

#include <type_traits>

#include <QString>
#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/dao/Transaction.h"

// What the roster records share when they read and change rows.
namespace roster::detail {

// A stored text as shown: the empty text for a Null.
inline QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Runs change(db) on APPGLOB::gDatabase as one unit of work and answers what it answers: committed
// when it returns, rolled back when it throws (the dao::Error goes on to the caller).
template <typename Change> auto inOneUnit(Change&& change)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    if constexpr (std::is_void_v<decltype(change(db))>) {
        change(db);
        unit.commit();
    } else {
        auto result = change(db);
        unit.commit();
        return result;
    }
}

} // namespace roster::detail
