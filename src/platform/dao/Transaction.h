#pragma once

namespace dao {

class Database;

// One unit of work. Begins in the constructor (BEGIN IMMEDIATE when outermost), commits only on
// commit(); leaving the scope without commit() rolls back. Nested units share the outer
// transaction: an inner rollback dooms the whole unit, and the outer commit() then throws.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    void end(bool commit);

    Database& m_db;
    bool m_done = false;
};

} // namespace dao
