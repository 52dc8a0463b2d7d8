#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/EnvGuard.h"

namespace testsupport {

// What a report test needs around the report file frame: TEMP pointed at a fresh folder, the date
// fixed at Dec 13, 2026, the footer texts "Banner", "www.web.example" and "555-0100", and each start
// of the print program recorded instead of run. Everything is put back when it goes.
class PrintCapture
{
public:
    PrintCapture();
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    QString tempDir() const;
    // The program and arguments of every start of the print program.
    const QList<QStringList>& launches() const;
    void clearLaunches();
    // Whether a start succeeds (true unless a test says otherwise).
    void setLaunchWorks(bool works);

private:
    EnvGuard m_temp {"TEMP"};
    QTemporaryDir m_dir;
    QList<QStringList> m_launches;
    bool m_launchWorks = true;
    QString m_banner;
    QString m_web;
    QString m_contact;
};

} // namespace testsupport
