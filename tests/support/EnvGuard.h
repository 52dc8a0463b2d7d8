/*
 * Saves whether a variable was set, and its value, when the guard is built. The destructor writes
 * that value back, or unsets the variable if it was not set. Copying is deleted, so only one guard
 * restores each snapshot.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    explicit EnvGuard(const char* name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }

    ~EnvGuard()
    {
        if (m_had) {
            qputenv(m_name, m_value);
        } else {
            qunsetenv(m_name);
        }
    }

    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

} // namespace testsupport
