#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The user and group ids of an ordinary user, whom file modes bind as they bind the program's users.
inline constexpr uid_t ORDINARY_ID = 65534;

// A second ordinary user of the same machine, whose files only root can make (chown) for a test.
inline constexpr uid_t OTHER_ORDINARY_ID = 65533;

// Runs work in a child process as an ordinary user (the test's own when it is not root; root
// ignores file modes) and answers what it answers: empty when it went well, otherwise what went
// wrong. Files and folders the work needs must be open to that user.
inline QString asOrdinaryUser(const std::function<QString()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray said = "cannot become an ordinary user";
        if (::geteuid() != 0
            || (::setgroups(0, nullptr) == 0 && ::setgid(ORDINARY_ID) == 0 && ::setuid(ORDINARY_ID) == 0)) {
            said = work().toUtf8();
        }
        for (qsizetype put = 0; put < said.size();) {
            const ssize_t n = ::write(channel[1], said.constData() + put, size_t(said.size() - put));
            if (n <= 0) {
                break;
            }
            put += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return QStringLiteral("the child process ended abnormally");
    }
    return QString::fromUtf8(said);
}

} // namespace testsupport
