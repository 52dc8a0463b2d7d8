#include "platform/dao/Transaction.h"

#include "platform/dao/Database.h"

namespace dao {

Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_db.beginUnit();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            end(false);
        } catch (...) {
            // A destructor never throws; the unit is rolled back (or doomed) either way.
        }
    }
}

void Transaction::commit()
{
    m_done = true;
    end(true);
}

void Transaction::rollback()
{
    if (!m_done) {
        m_done = true;
        end(false);
    }
}

// What waited for the unit's end runs also when ending it throws.
void Transaction::end(bool commit)
{
    try {
        m_db.endUnit(commit);
    } catch (...) {
        m_db.runAfterUnit();
        throw;
    }
    m_db.runAfterUnit();
}

} // namespace dao
