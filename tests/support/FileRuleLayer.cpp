/*
 * Installs a platform::FileCalls layer that injects chosen faults into file creation, writes,
 * folder opening and hard links. It records each step the file code reports and each flush that
 * really succeeded. notDurable() replays those steps in order and lists durability faults: byte
 * copies never flushed, files put in place over another before a flush, and folders changed by a
 * new file, link or rename with no later flush of that folder. The layer is active from
 * construction until destruction, which restores the previous calls.
 */
#include "support/FileRuleLayer.h"

#include <cerrno>
#include <utility>

#include <QFileInfo>
#include <QMap>

namespace testsupport {

using platform::FileStep;

class FileRuleLayer::Calls : public platform::FileCalls
{
public:
    explicit Calls(FileFaults faults)
        : m_faults(faults)
    {
    }

    int createFile(int folder, const char* path, mode_t mode) override
    {
        if (m_faults.createError != 0) {
            errno = m_faults.createError;
            return -1;
        }
        return FileCalls::createFile(folder, path, mode);
    }

    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (m_faults.copyError == 0) {
            // With no copy error, shortWrites halves each write of more than one byte (10 bytes
            // become 5), so the caller must loop over partial writes.
            return FileCalls::write(fd, data, m_faults.shortWrites && size > 1 ? size / 2 : size);
        }
        // With copyError set, only the first write of more than one byte is halved, for example 10
        // to 5. Every later write fails with copyError, so the copy breaks after part of the data
        // has landed.
        if (!m_cut && size > 1) {
            m_cut = true;
            return FileCalls::write(fd, data, size / 2);
        }
        errno = m_faults.copyError;
        return -1;
    }

    int sync(int fd, const QString& path, bool folder) override
    {
        const int rc = FileCalls::sync(fd, path, folder);
        // A failed flush is not recorded, so it cannot satisfy the rules in notDurable().
        if (rc == 0) {
            m_steps << Step {folder ? FileStep::FolderFlushed : FileStep::FileFlushed, path, {}};
        }
        return rc;
    }

    int openFolder(const char* path) override
    {
        if (m_faults.folderUnopenable) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::openFolder(path);
    }

    int link(const char* path, const char* alias) override
    {
        if (m_faults.noHardLinks) {
            errno = EPERM;
            return -1;
        }
        return FileCalls::link(path, alias);
    }

    // A flush is recorded by sync() alone, as it is made: one told as a step is none, and is kept as
    // a fault, so that a file rule whose flushes were taken out cannot pass by telling them.
    void done(FileStep step, const QString& path, const QString& to) override
    {
        if (step == FileStep::FileFlushed || step == FileStep::FolderFlushed) {
            m_toldFlushes << QStringLiteral("a flush of %1 told as a step, not made").arg(path);
            return;
        }
        m_steps << Step {step, path, to};
    }

    FileFaults m_faults;
    bool m_cut = false;
    QList<Step> m_steps;
    QStringList m_toldFlushes;
};

FileRuleLayer::FileRuleLayer(FileFaults faults)
    : m_calls(std::make_shared<Calls>(faults))
    , m_previous(platform::setFileCalls(m_calls))
{
}

FileRuleLayer::~FileRuleLayer()
{
    platform::setFileCalls(std::move(m_previous));
}

const QList<FileRuleLayer::Step>& FileRuleLayer::steps() const
{
    return m_calls->m_steps;
}

QStringList FileRuleLayer::notDurable() const
{
    struct File
    {
        bool flushed = false;
        bool copy = false; // written by the byte copy
        bool link = false; // a second name of a file that is on disk
    };

    QMap<QString, File> files;
    QList<std::pair<QString, QString>> unflushedFolders; // folder, the step that changed it
    QStringList faults = m_calls->m_toldFlushes;
    const auto changed = [&unflushedFolders](const QString& path, const QString& what) {
        unflushedFolders << std::pair {QFileInfo(path).absolutePath(), what};
    };
    for (const Step& s : m_calls->m_steps) {
        switch (s.step) {
        case FileStep::NewFile:
            // A new file starts unflushed and is not a byte copy.
            files[s.path] = File {};
            changed(s.path, QStringLiteral("new file ") + s.path);
            break;
        case FileStep::Copied:
            // A copy over a known path resets its flushed state.
            files[s.path] = File {false, true, false};
            break;
        case FileStep::FileFlushed:
            files[s.path].flushed = true;
            break;
        case FileStep::Linked:
            // The alias counts as flushed because it names data already on disk, so replacing with
            // it is no fault.
            files[s.to] = File {true, false, true};
            changed(s.to, QStringLiteral("link ") + s.to);
            break;
        case FileStep::Replaced:
        case FileStep::Moved: {
            const bool known = files.contains(s.path);
            File file = files.take(s.path);
            // After the fault is reported, the file is marked flushed so that an unflushed copy is
            // not reported a second time as "byte copy not flushed".
            if (s.step == FileStep::Replaced && !file.flushed && !file.link) {
                faults << QStringLiteral("%1 put in place over %2 before it was flushed").arg(s.path, s.to);
                file.flushed = true;
            }
            // A move carries state only for a path seen before. A replace always sets the
            // destination, even to a default entry.
            if (s.step == FileStep::Replaced || known) {
                files[s.to] = file;
            }
            // Both source and destination folders now need a flush.
            changed(s.path, QStringLiteral("rename ") + s.path);
            changed(s.to, QStringLiteral("rename to ") + s.to);
            break;
        }
        case FileStep::FolderFlushed:
            // A folder flush clears every earlier pending change in that folder. Changes made
            // after it need another flush.
            unflushedFolders.removeIf([&s](const auto& u) { return u.first == s.path; });
            break;
        }
    }
    for (const auto& [folder, what] : unflushedFolders) {
        faults << what + QStringLiteral(" not followed by a flush of its folder");
    }
    // Paths renamed away were taken out above, so only final names are checked.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it->copy && !it->flushed) {
            faults << QStringLiteral("byte copy %1 not flushed").arg(it.key());
        }
    }
    return faults;
}

} // namespace testsupport
