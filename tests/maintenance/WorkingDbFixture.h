#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "support/MsgBoxScript.h"

namespace testsupport {

// The working state of a maintenance window test: a scratch folder for the settings and TEMP, a
// copy of the shipped database open as APPGLOB::gDatabase, fresh shared state, and a message-box
// script that fails the test on any box it does not expect.
class WorkingDbFixture
{
public:
    // Sets everything up; false when the database could not be opened.
    bool start();
    // Closes the database and resets the shared state; answers how many expected boxes were not shown.
    int finish();

    MsgBoxScript& msg();
    QString dir() const; // the scratch folder, which holds tally.mdb
    QString filePath(const QString& name) const; // in the scratch folder

private:
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ScopedMsgBoxScript> m_msg;
};

} // namespace testsupport
