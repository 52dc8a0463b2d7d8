#pragma once

#include <utility>

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Another program on the file: a process of its own that opens it with SQLite, runs holding and
// stays, idle, until end() has it run ending, close the file and end. Its locks are its own, as
// another program's are: a connection of the test's process would lose them whenever the program
// closes a descriptor of the file (POSIX locks belong to the process).
class OtherProgram
{
public:
    OtherProgram(const QString& path, const char* holding, const char* ending)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0) {
            return;
        }
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            sqlite3* db = nullptr;
            char held
                = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_busy_timeout(db, 10000) == SQLITE_OK
                && sqlite3_exec(db, holding, nullptr, nullptr, nullptr) == SQLITE_OK;
            bool ended = ::write(ready[1], &held, 1) == 1;
            char told = 0;
            ended = ended && ::read(go[0], &told, 1) == 1 && held
                && sqlite3_exec(db, ending, nullptr, nullptr, nullptr) == SQLITE_OK;
            ended = sqlite3_close(db) == SQLITE_OK && ended;
            ::_exit(ended ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char held = 0;
        m_ready = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held;
        ::close(ready[0]);
    }

    ~OtherProgram()
    {
        end();
    }

    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool ready() const
    {
        return m_ready;
    }

    // True when it ran its ending and closed the file.
    bool end()
    {
        if (m_go < 0) {
            return false;
        }
        const char go = 1;
        const bool told = ::write(m_go, &go, 1) == 1;
        ::close(std::exchange(m_go, -1));
        int status = 0;
        return m_child > 0 && ::waitpid(m_child, &status, 0) == m_child && told && WIFEXITED(status)
            && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_child = -1;
    int m_go = -1;
    bool m_ready = false;
};

} // namespace testsupport
