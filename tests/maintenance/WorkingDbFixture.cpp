/*
 * Builds and tears down the working state of a maintenance window test. start makes a new
 * temporary folder and prepares the UI test with a scratch folder inside it. It then resets the
 * shared state, installs a message-box script and opens a copy of the shipped database. finish
 * undoes this and reports how many expected boxes never appeared. msg, dir and filePath rely on
 * start having run.
 */
#include "WorkingDbFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

namespace testsupport {

bool WorkingDbFixture::start()
{
    // The previous script is destroyed before the new one is made at the next step, so two never
    // exist at once.
    m_msg.reset();
    m_work = std::make_unique<QTemporaryDir>();
    prepareUiTest(m_work->filePath(QStringLiteral("scratch")));
    APPGLOB::resetState();
    m_msg = std::make_unique<ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    const QString db = QDir(m_work->path()).filePath(QStringLiteral("tally.mdb"));
    if (!QFile::copy(shippedDbPath(), db)) {
        return false;
    }
    // A copied file keeps the shipped file's permissions; giving the owner read and write lets the
    // copy be opened for saving.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    return frame::openWorkingDatabase(APPGLOB::gDatabase, db).ok;
}

int WorkingDbFixture::finish()
{
    // Without a script, because start never ran, there is nothing pending and the count is 0.
    const int pending = m_msg ? (*m_msg)->pending() : 0;
    m_msg.reset();
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    m_work.reset();
    return pending;
}

MsgBoxScript& WorkingDbFixture::msg()
{
    return **m_msg;
}

QString WorkingDbFixture::dir() const
{
    return m_work->path();
}

QString WorkingDbFixture::filePath(const QString& name) const
{
    return m_work->filePath(name);
}

} // namespace testsupport
