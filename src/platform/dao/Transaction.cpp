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
            m_db.endUnit(false);
        } catch (...) {
            // A destructor never throws; the unit is rolled back (or doomed) either way.
        }
    }
}

void Transaction::commit()
{
    m_done = true;
    m_db.endUnit(true);
}

void Transaction::rollback()
{
    if (!m_done) {
        m_done = true;
        m_db.endUnit(false);
    }
}

} // namespace dao
