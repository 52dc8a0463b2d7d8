#pragma once

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "support/TestDb.h"

namespace ingametest {

// A test on a new database file with the schema and no rows, opened as the program's database;
// every shared variable is reset afterwards.
template <typename Base = ::testing::Test> class EmptyDatabase : public Base
{
protected:
    void SetUp() override
    {
        APPGLOB::gDatabase.open(m_db.path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
    }

    void TearDown() override
    {
        APPGLOB::resetState();
    }

    testsupport::TestDb m_db {true};
};

} // namespace ingametest
