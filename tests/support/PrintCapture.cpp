/*
 * Sets the report frame's process-wide hooks for one test and puts them back afterwards. These
 * hooks are TEMP, the print date, the print launcher and three footer texts. The footer texts are
 * saved before being overwritten, and the destructor restores them.
 */
#include "support/PrintCapture.h"

#include <QDate>

#include "frame/PrintFile.h"

namespace testsupport {

PrintCapture::PrintCapture()
{
    qputenv("TEMP", m_dir.path().toUtf8());
    APPGLOB::setPrintClock([] { return QDate(2026, 12, 13); });
    // m_launchWorks is read at each start, so setLaunchWorks changes only starts made after it.
    // Each start is recorded as one list: the program first, then its arguments.
    APPGLOB::setPrintLauncher([this](const QString& program, const QStringList& arguments) {
        m_launches.append(QStringList {program} + arguments);
        return m_launchWorks;
    });
    m_banner = APPGLOB::gsPrtFooterBanner;
    m_web = APPGLOB::gsPrtFooterWeb;
    m_contact = APPGLOB::gsPrtFooterContact;
    APPGLOB::gsPrtFooterBanner = QStringLiteral("Banner");
    APPGLOB::gsPrtFooterWeb = QStringLiteral("www.web.example");
    APPGLOB::gsPrtFooterContact = QStringLiteral("555-0100");
}

PrintCapture::~PrintCapture()
{
    APPGLOB::gmAbandonPrintFile();
    // Empty functions are handed back to the frame, so no lambda holding this object outlives it.
    APPGLOB::setPrintClock({});
    APPGLOB::setPrintLauncher({});
    APPGLOB::gsPrtFooterBanner = m_banner;
    APPGLOB::gsPrtFooterWeb = m_web;
    APPGLOB::gsPrtFooterContact = m_contact;
}

QString PrintCapture::tempDir() const
{
    return m_dir.path();
}

const QList<QStringList>& PrintCapture::launches() const
{
    return m_launches;
}

void PrintCapture::clearLaunches()
{
    m_launches.clear();
}

void PrintCapture::setLaunchWorks(bool works)
{
    m_launchWorks = works;
}

} // namespace testsupport
