#pragma once

#include <memory>

#include <QString>

class QFile;

// The one rule for every file the program writes for the user (the upload file, report markup files,
// exports, backups, printouts, the settings file): the content goes into a new file beside the target,
// which is renamed over the target once it is complete and on disk. An interruption leaves the old
// file or the new one, never half of one, and a link at the target is replaced, never written
// through. A target that is the working database or its journal (or log), or a link to either, is
// refused: compared by the file's identity (device and inode), whatever name reaches it. So is a
// target that is there and is neither a regular file nor a link: a folder, a device, a pipe or a
// socket.
namespace platform {

// The working database the rule keeps every write away from; set when the program opens it. Its
// journal is the file of the same name with "-journal" beside it (and beside the file a link
// resolves to), and so are the write-ahead log and its index ("-wal", "-shm") that SQLite takes for
// the database's own when it finds them there. Empty: none.
void setWorkingDatabase(const QString& path);

// Whether path is the working database or its journal (or log), or a link (symbolic or hard) to either.
bool isWorkingDatabaseFile(const QString& path);

// Empty when a file for the user may be written at path; otherwise the message that refuses it,
// naming the file.
QString refusedUserFile(const QString& path);

// The repair's work file in the working folder: a fixed name, the four "#" literal.
inline const QString REPAIR_WORK_NAME = QStringLiteral("Pack####.MDB");

// The name of a new file written beside fileName before it is renamed into place:
// ".<name>.tv-new<n>". A killed run leaves it (with SQLite's journal when a database was written);
// removeStaleWorkFiles deletes those in folder, all of them or only those for the file name forName,
// that are regular files of the user's own: another user's are his. All of them takes
// REPAIR_WORK_NAME and its journal too, and no other name like it.
QString workFileName(const QString& fileName, int n);
void removeStaleWorkFiles(const QString& folder, const QString& forName = {});
// A free work file name in target's folder.
QString besideWorkPath(const QString& target);

// The steps of a replacement, for the file work that writes the working database itself. Each
// throws dao::Error (an I/O error naming the file) when it fails.
// Flushes a file, or with folder set a folder's entries, to disk. A folder that cannot be opened is
// passed over (as SQLite passes it over): what was done in it stays done.
void syncPath(const QString& path, bool folder);
// Gives the working file or its system backup (file) the permissions of the file it will replace
// when that is (not followed) a regular file of the user's own, otherwise those the user's new files
// get; with ownerOnly, readable and writable by the user alone whatever stands at replacing. Where
// another user's regular file is replaced (a file a group shares), file keeps that file's group
// where the user may give it, and its group's reading and writing, never wider than that file, and
// others get no more than the umask gives. A link at file is not followed.
void takeMode(const QString& file, const QString& replacing, bool ownerOnly = false);
// Renames the complete file from over to in one step (a link at to is replaced, not followed) and
// flushes the folder. Throws only when the rename fails: once it has happened, the file is in place.
void replaceFile(const QString& from, const QString& to);
// The number of the dao::Error a byte copy throws when its source is not a regular file.
inline constexpr int NOT_A_FILE_ERROR = 10101;

// A byte copy of a closed file (one that may be damaged, so it is not read as a database) at the new
// name target, with the source's permissions (or the owner's alone, CopyMode::Private), flushed to disk. The copy is
// the owner's alone until it is complete: nobody else can open it while it is written. Every byte is
// read and written by the program itself, so that a copy cut short is never taken for a whole one and the disk's own
// error is seen. The source is opened as openRegular opens a file: a pipe or a device at its name is refused at once,
// never waited on or copied without end. Throws dao::Error, leaving no copy behind: NOT_A_FILE_ERROR with
// notAFileMessage when the source is not a regular file; SQLITE_IOERR_READ when it cannot be read; SQLITE_FULL when the
// disk has no room for the copy (no space, or the user's quota), and SQLITE_IOERR_WRITE when it cannot be written
// otherwise (a read-only file system), both naming the folder of the copy.
enum class CopyMode
{
    AsSource, // the source's permission bits
    Private, // read and written by the owner only, whatever the source's bits: a copy the program
             // reads and writes itself
};
void copyFileBytes(const QString& source, const QString& target, CopyMode mode = CopyMode::AsSource);
// Whether the two paths reach one file (device and inode, links followed); false when either
// reaches none.
bool sameFile(const QString& path, const QString& other);

// One file written for the user under the rule.
class UserFile
{
public:
    // Who may read a new file (one that replaces another takes that file's permissions).
    enum class Access
    {
        Shared, // as the user's umask lets others
        Owner, // the user only
    };

    explicit UserFile(QString target, Access access = Access::Shared);
    ~UserFile(); // cancels an uncommitted file
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    const QString& target() const;

    // Refuses the target (refusedUserFile) or creates the new file beside it, open for writing
    // through file(). False with errorString(), which names the target's folder when the user may
    // not write in it.
    bool open();
    // As open(), for a writer that opens the file itself at workPath() (a database, a printer): the
    // new file is created empty and closed.
    bool reserve();
    QFile& file();
    const QString& workPath() const;
    // The new file's name through its held folder (/proc/self/fd/N/name), for a database writer: it
    // reaches the folder the file was made in wherever that folder is now, and SQLite's own open
    // never follows a link put at the name. Messages name workPath().
    const QString& writePath() const;

    // Puts the complete new file in place: flushes it to disk, gives it the target's permissions
    // (or a new file's), checks the target again and renames the new file over it. Every step works on
    // the file that was made, through its descriptor, in the folder held since: a new file another
    // user renamed away or replaced while it was written is refused, never put in place. False with
    // errorString() and the new file removed; the target is then as it was.
    bool commit();
    // A new descriptor that reads the new file made here, whatever name reaches it later (commit's
    // rename, or another user's rename in a shared folder), close-on-exec; -1 when none is held. Taken
    // before commit, it goes on reading the file that commit put in place.
    int openMadeForReading() const;
    // Removes the new file and the journal a database writer may have left beside it.
    void cancel();

    QString errorString() const;
    // What a writer that failed on the new file (at writePath()) is told as, before cancel(): when
    // the new file's name no longer reaches the file made (another user or program moved it away or
    // put something at its name), the rule's own words, naming the target and workPath(), with moved
    // set; otherwise the writer's words, with the file named by workPath().
    QString writerFailure(const QString& said, bool* moved = nullptr) const;
    // Why a write through file() failed, in the words commit gives it (a full disk named as one);
    // empty when none has.
    QString writeError() const;

private:
    // Creates the new file beside the target, readable and writable by the user alone, and holds it
    // and its folder open: false with m_error.
    bool create();
    // Closes what create() holds.
    void release();
    // Whether the new file's name in the held folder still reaches the file made there.
    bool stillMade() const;
    // The rule's words for a new file that stillMade() no longer finds at its name.
    QString movedWhileWritten() const;

    QString m_target;
    Access m_access;
    QString m_work;
    int m_fd = -1; // the new file, held from its making to its rename
    int m_folder = -1; // the target's folder, as it was when the new file was made in it
    bool m_folderFlushable = false; // opened for reading, so that its entries can be flushed
    QByteArray m_workName; // the new file's name in m_folder
    QString m_writePath;
    QByteArray m_targetName; // the target's name in m_folder
    std::unique_ptr<QFile> m_file;
    QString m_error;
    bool m_committed = false;
};

} // namespace platform
