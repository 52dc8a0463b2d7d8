/*
 * The constructor prepares the UI test setup in the scratch folder before opening the database and
 * loading the catalogue schema. boxes() lets tests register expected message boxes, and exec runs
 * SQL on the global database.
 */
#include "StatsWindowScratch.h"

#include <QtTest>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "support/UiTest.h"

namespace statstest {

StatsWindowScratch::StatsWindowScratch()
{
    testsupport::prepareUiTest(m_work.path());
    APPGLOB::gDatabase.open(m_db.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    m_boxes->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
}

StatsWindowScratch::~StatsWindowScratch()
{
    APPGLOB::resetState();
}

testsupport::MsgBoxScript& StatsWindowScratch::boxes()
{
    return *m_boxes;
}

void StatsWindowScratch::exec(const QString& sql, const QVariantList& params)
{
    APPGLOB::gDatabase.execute(sql, params);
}

} // namespace statstest
