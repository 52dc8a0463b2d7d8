#include "frame/StartupCheck.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <sqlite3.h>

#include "platform/Profile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {

namespace {

const QString SECTION = QStringLiteral("Database");

// One record per working file, so that a program started in two folders in turn keeps both: the
// key names the file by a hash of the path it resolves to.
QString keyOf(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QByteArray name = QFile::encodeName(resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved);
    return QStringLiteral("ClosedCleanly_")
        + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16));
}

std::atomic<bool> g_checked {false};
qint64 g_checkNsecs = 0;

// What tells one state of a file from another without reading it: the file a path resolves to, its
// device and inode, size, modification time to the nanosecond and SQLite's change counter. Empty
// when the file cannot be read.
QString fileState(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    struct stat st = {};
    if (resolved.isEmpty() || ::stat(QFile::encodeName(resolved).constData(), &st) != 0) {
        return {};
    }
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray header = file.read(100);
    const QByteArray counter = header.size() == 100 ? header.mid(24, 4).toHex() : QByteArray("none");
    return QStringLiteral("%1|%2|%3|%4|%5.%6|%7")
        .arg(resolved)
        .arg(qulonglong(st.st_dev))
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(qlonglong(st.st_mtim.tv_sec))
        .arg(qlonglong(st.st_mtim.tv_nsec))
        .arg(QString::fromLatin1(counter));
}

bool journalBeside(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QFileInfo::exists((resolved.isEmpty() ? path : resolved) + QStringLiteral("-journal"));
}

// The running check, in a thread of its own with a connection of its own that writes nothing.
class Check
{
public:
    Check(const QString& path, QObject* context, std::function<void(const QString&)> done)
        : m_report([context = QPointer<QObject>(context), done = std::move(done)](const QString& damage) {
            if (context) {
                done(damage);
            }
        })
    {
        m_thread = std::thread([this, path] { run(path); });
    }

    ~Check()
    {
        stop();
    }

    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

    void stop()
    {
        m_stopped = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    // Whether a connection (this program's own, or another program's) is writing to the file: it
    // holds SQLite's reserved lock, and its commit would wait for the check's read lock to go.
    static bool writerWaiting(sqlite3* db)
    {
        sqlite3_file* file = nullptr;
        int reserved = 0;
        return sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods
            && file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved != 0;
    }

    // Called by SQLite every so many steps of the check: a non-zero answer ends the check at once.
    static int yieldToWriter(void* self)
    {
        auto* check = static_cast<Check*>(self);
        if (check->m_stopped) {
            return 1;
        }
        if (writerWaiting(check->m_db)) {
            check->m_yielded = true;
            return 1;
        }
        return 0;
    }

    void run(const QString& path)
    {
        // The check gives way to every write, which would otherwise wait for it to end (and fail
        // after the busy timeout on a large file), and starts again once the file is quiet.
        constexpr int STEPS_BETWEEN_LOOKS = 20000;
        constexpr auto QUIET = std::chrono::milliseconds(50);
        // The board and the user's work come first when the processors are busy.
        constexpr int NICER = 10;
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), NICER);
        QString damage;
        try {
            dao::Database db;
            // The rules start-up holds the file to, its columns' CHECK rules among them.
            db.open(path, dao::Database::Mode::Check);
            m_db = db.handle();
            sqlite3_progress_handler(m_db, STEPS_BETWEEN_LOOKS, &Check::yieldToWriter, this);
            for (;;) {
                while (!m_stopped && writerWaiting(m_db)) {
                    std::this_thread::sleep_for(QUIET);
                }
                if (m_stopped) {
                    return;
                }
                m_yielded = false;
                QString detail;
                try {
                    if (!db.quickCheck(&detail)) {
                        damage = detail;
                    }
                } catch (const dao::Error& e) {
                    if (!m_yielded || (e.number() & 0xff) != SQLITE_INTERRUPT) {
                        throw;
                    }
                    continue;
                }
                break;
            }
        } catch (const dao::Error& e) {
            if (m_stopped || ((e.number() & 0xff) != SQLITE_CORRUPT && (e.number() & 0xff) != SQLITE_NOTADB)) {
                return; // stopped, or the file could not be read now: nothing is known of its state
            }
            damage = e.text();
        }
        if (m_stopped) {
            return;
        }
        if (damage.isEmpty()) {
            setWorkingFileChecked(true);
        }
        // Told on the program's main thread, and only while the context lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report = m_report, damage] { report(damage); }, Qt::QueuedConnection);
    }

    std::function<void(const QString&)> m_report;
    std::atomic<bool> m_stopped {false};
    std::atomic<bool> m_yielded {false};
    sqlite3* m_db = nullptr; // used by the check's thread alone
    std::thread m_thread;
};

// The one check; stopped and joined at the latest when the program ends.
std::unique_ptr<Check>& runningCheck()
{
    static std::unique_ptr<Check> check;
    return check;
}

} // namespace

bool closedCleanly(const QString& path)
{
    const QString recorded = platform::Profile().readString(SECTION, keyOf(path));
    return !recorded.isEmpty() && !journalBeside(path) && recorded == fileState(path);
}

void forgetCleanClose(const QString& path)
{
    platform::Profile ini;
    if (!ini.readString(SECTION, keyOf(path)).isEmpty()) {
        ini.writeString(SECTION, keyOf(path), QString());
    }
}

bool workingFileChecked()
{
    return g_checked;
}

void setWorkingFileChecked(bool sound)
{
    g_checked = sound;
}

qint64 startupCheckNsecs()
{
    return g_checkNsecs;
}

void setStartupCheckNsecs(qint64 nsecs)
{
    g_checkNsecs = nsecs;
}

void recordCleanClose(const QString& path)
{
    const QString state = workingFileChecked() ? fileState(path) : QString();
    if (state.isEmpty()) {
        forgetCleanClose(path);
        return;
    }
    platform::Profile().writeString(SECTION, keyOf(path), state);
}

void startBackgroundCheck(const QString& path, QObject* context, std::function<void(const QString& damage)> done)
{
    stopBackgroundCheck();
    runningCheck() = std::make_unique<Check>(path, context, std::move(done));
}

void stopBackgroundCheck()
{
    runningCheck().reset();
}

} // namespace frame
