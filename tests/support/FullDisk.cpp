/*
 * Puts a SQLite file layer in front of the default one, so tests can make file growth fail with
 * SQLITE_FULL and can count growth and syncs for each kind of file. layerOpen wraps each base file
 * in a LayerFile and sorts it as database, journal or temporary. layerWrite charges growth against
 * a shared room while a FullDisk lives, and the other methods pass straight through. FullDisk sets
 * the room and place in globals and swaps in RoomCalls, so diskRoom reports the same room.
 * installDiskLayer must run before the connections it should reach are opened.
 */
#include "support/FullDisk.h"

#include <atomic>
#include <memory>

#include <sqlite3.h>

#include "platform/FileCalls.h"
#include "platform/Paths.h"

namespace testsupport {

namespace {

// g_full is set only while a FullDisk lives, and g_room shrinks with each write it allows;
// placeIsFull reads g_place.
std::atomic<bool> g_full {false};
std::atomic<long long> g_room {0};
DiskPlace g_place = DiskPlace::Everywhere;

// Indexes g_grown and g_synced; KINDS is their length.
enum Kind
{
    DATABASE,
    JOURNAL,
    TEMPORARY,
    KINDS
};

// Process-wide counters that DiskUse zeroes and reads.
std::atomic<long long> g_grown[KINDS] {};
std::atomic<int> g_synced[KINDS] {};
std::atomic<int> g_folderSyncs {0};
// Set once by installDiskLayer, which also uses it to run only once.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_layer;
sqlite3_io_methods g_methods;

// Our file, with the base layer's file right after it in the same block.
struct LayerFile
{
    // Must stay the first member: SQLite hands back this sqlite3_file*, and baseOf casts it to the
    // whole LayerFile.
    sqlite3_file file;
    sqlite3_file* base;
    Kind kind;
};

sqlite3_file* baseOf(sqlite3_file* f)
{
    return reinterpret_cast<LayerFile*>(f)->base;
}

int layerClose(sqlite3_file* f)
{
    return baseOf(f)->pMethods->xClose(baseOf(f));
}

int layerRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset)
{
    return baseOf(f)->pMethods->xRead(baseOf(f), buf, amount, offset);
}

// Everywhere and Both fill every kind; Working fills database and journal files; Temporary fills
// only temporary files; any other value counts as full.
bool placeIsFull(Kind kind)
{
    switch (g_place) {
    case DiskPlace::Everywhere:
    case DiskPlace::Both:
        return true;
    case DiskPlace::Working:
        return kind != TEMPORARY;
    case DiskPlace::Temporary:
        return kind == TEMPORARY;
    }
    return true;
}

int layerWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset)
{
    sqlite3_int64 size = 0;
    const int rc = baseOf(f)->pMethods->xFileSize(baseOf(f), &size);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // Only bytes past the current end count: on a 4096-byte file, 1024 bytes at offset 3584 give
    // growth 512, while a rewrite inside the file gives growth of zero or less and is never
    // refused.
    const long long growth = offset + amount - size;
    const Kind kind = reinterpret_cast<LayerFile*>(f)->kind;
    // With room 300 that 512-byte write fails and nothing is written or charged; with room 1000 it
    // passes and leaves 488.
    if (growth > 0 && g_full && placeIsFull(kind)) {
        if (g_room < growth) {
            return SQLITE_FULL;
        }
        g_room -= growth;
    }
    // Growth is counted whether or not a FullDisk lives, so DiskUse can measure any work.
    if (growth > 0) {
        g_grown[kind] += growth;
    }
    return baseOf(f)->pMethods->xWrite(baseOf(f), buf, amount, offset);
}

int layerTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return baseOf(f)->pMethods->xTruncate(baseOf(f), size);
}

int layerSync(sqlite3_file* f, int flags)
{
    // Syncs are counted per kind before the base sync runs.
    ++g_synced[reinterpret_cast<LayerFile*>(f)->kind];
    return baseOf(f)->pMethods->xSync(baseOf(f), flags);
}

int layerFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return baseOf(f)->pMethods->xFileSize(baseOf(f), size);
}

int layerLock(sqlite3_file* f, int level)
{
    return baseOf(f)->pMethods->xLock(baseOf(f), level);
}

int layerUnlock(sqlite3_file* f, int level)
{
    return baseOf(f)->pMethods->xUnlock(baseOf(f), level);
}

int layerCheckReservedLock(sqlite3_file* f, int* out)
{
    return baseOf(f)->pMethods->xCheckReservedLock(baseOf(f), out);
}

int layerFileControl(sqlite3_file* f, int op, void* arg)
{
    return baseOf(f)->pMethods->xFileControl(baseOf(f), op, arg);
}

int layerSectorSize(sqlite3_file* f)
{
    return baseOf(f)->pMethods->xSectorSize(baseOf(f));
}

int layerDeviceCharacteristics(sqlite3_file* f)
{
    return baseOf(f)->pMethods->xDeviceCharacteristics(baseOf(f));
}

int layerShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return baseOf(f)->pMethods->xShmMap(baseOf(f), region, size, extend, out);
}

int layerShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return baseOf(f)->pMethods->xShmLock(baseOf(f), offset, n, flags);
}

void layerShmBarrier(sqlite3_file* f)
{
    baseOf(f)->pMethods->xShmBarrier(baseOf(f));
}

int layerShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return baseOf(f)->pMethods->xShmUnmap(baseOf(f), deleteFlag);
}

int layerFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // A base without version 3 methods has no xFetch; answering nullptr with SQLITE_OK makes
    // SQLite read through xRead instead.
    if (baseOf(f)->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return baseOf(f)->pMethods->xFetch(baseOf(f), offset, amount, out);
}

int layerUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    // Nothing was mapped in that case, so there is nothing to release.
    if (baseOf(f)->pMethods->iVersion < 3) {
        return SQLITE_OK;
    }
    return baseOf(f)->pMethods->xUnfetch(baseOf(f), offset, p);
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* layer = reinterpret_cast<LayerFile*>(f);
    // The base file lives just past LayerFile, in the room that szOsFile reserves; its pMethods is
    // cleared so a failed base open can be told apart.
    layer->base = reinterpret_cast<sqlite3_file*>(layer + 1);
    layer->base->pMethods = nullptr;
    // WAL files count as DATABASE; any file that is neither main database, WAL nor main journal
    // counts as TEMPORARY.
    layer->kind = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0 ? DATABASE
        : (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0                        ? JOURNAL
                                                                         : TEMPORARY;
    const int rc = g_base->xOpen(g_base, name, layer->base, flags, outFlags);
    // Mirrors the base: when its open left no methods, ours has none either, so SQLite does not
    // close the file through us.
    f->pMethods = layer->base->pMethods ? &g_methods : nullptr;
    return rc;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // SQLite sets syncDir when the folder must be synced after the delete; that is counted as one
    // folder sync.
    if (syncDir) {
        ++g_folderSyncs;
    }
    return g_base->xDelete(g_base, name, syncDir);
}

// The disks as the program sees them while a FullDisk lives: the folder for SQLite's temporary files
// on a disk of its own unless one disk holds both, each with the room the FullDisk gives it; every
// other call goes to the calls that were in force.
class RoomCalls : public platform::FileCalls
{
public:
    RoomCalls(std::shared_ptr<platform::FileCalls> previous, long long room, DiskPlace place)
        : m_previous(std::move(previous))
        , m_room(room)
        , m_place(place)
    {
    }

    int createFile(int folder, const char* path, mode_t mode) override
    {
        return m_previous->createFile(folder, path, mode);
    }

    ssize_t write(int fd, const void* data, size_t size) override
    {
        return m_previous->write(fd, data, size);
    }

    int sync(int fd, const QString& path, bool folder) override
    {
        return m_previous->sync(fd, path, folder);
    }

    int openFolder(const char* path) override
    {
        return m_previous->openFolder(path);
    }

    int link(const char* path, const char* alias) override
    {
        return m_previous->link(path, alias);
    }

    void done(platform::FileStep step, const QString& path, const QString& to) override
    {
        m_previous->done(step, path, to);
    }

    bool diskRoom(const QString& folder, qint64* freeBytes, quint64* disk) override
    {
        constexpr qint64 PLENTY = qint64(1) << 40;
        // A temporary folder has its own disk only when two disks are in play. With Working, the
        // working folder gives (false)==false and is full, while sqliteTempDir gives (false)==true
        // and reports PLENTY (2^40).
        const bool temporary = m_place != DiskPlace::Everywhere && folder == platform::sqliteTempDir();
        const bool full = m_place == DiskPlace::Everywhere || m_place == DiskPlace::Both
            || (m_place == DiskPlace::Temporary) == temporary;
        *freeBytes = full ? m_room : PLENTY;
        *disk = temporary ? 2 : 1;
        return true;
    }

private:
    std::shared_ptr<platform::FileCalls> m_previous;
    long long m_room;
    DiskPlace m_place;
};

} // namespace

void installDiskLayer()
{
    if (g_base) {
        return;
    }
    g_base = sqlite3_vfs_find(nullptr);
    // Version 3, so SQLite also calls the shared-memory and fetch methods.
    g_methods = {3,
        layerClose,
        layerRead,
        layerWrite,
        layerTruncate,
        layerSync,
        layerFileSize,
        layerLock,
        layerUnlock,
        layerCheckReservedLock,
        layerFileControl,
        layerSectorSize,
        layerDeviceCharacteristics,
        layerShmMap,
        layerShmLock,
        layerShmBarrier,
        layerShmUnmap,
        layerFetch,
        layerUnfetch};
    // The base layer's own calls (names, access, time) serve as they are; only files pass through us.
    g_layer = *g_base;
    // SQLite allocates szOsFile bytes for each file, and this makes room for LayerFile followed by
    // the base file.
    g_layer.szOsFile = int(sizeof(LayerFile)) + g_base->szOsFile;
    g_layer.zName = "tv-full-disk";
    g_layer.pNext = nullptr;
    g_layer.xOpen = layerOpen;
    g_layer.xDelete = layerDelete;
    // The second argument makes this the default layer, which connections opened afterwards use.
    sqlite3_vfs_register(&g_layer, 1);
}

FullDisk::FullDisk(long long room, DiskPlace place)
{
    installDiskLayer();
    // Room and place are set before g_full turns on, so no write is judged against stale values.
    g_room = room;
    g_place = place;
    g_full = true;
    // Takes the calls in force so RoomCalls can forward to them and the destructor can put them
    // back.
    m_previous = platform::setFileCalls(nullptr);
    platform::setFileCalls(std::make_shared<RoomCalls>(m_previous, room, place));
}

FullDisk::~FullDisk()
{
    // Writes pass freely again; g_room keeps whatever was left.
    g_full = false;
    platform::setFileCalls(m_previous);
}

DiskUse::DiskUse()
{
    installDiskLayer();
    // The counters are shared, so a new DiskUse also resets what an earlier one would report.
    for (auto& grown : g_grown) {
        grown = 0;
    }
    for (auto& synced : g_synced) {
        synced = 0;
    }
    g_folderSyncs = 0;
}

long long DiskUse::database() const
{
    // Bytes grown since the last DiskUse was made.
    return g_grown[DATABASE];
}

long long DiskUse::journal() const
{
    return g_grown[JOURNAL];
}

long long DiskUse::temporary() const
{
    return g_grown[TEMPORARY];
}

int DiskUse::databaseSyncs() const
{
    return g_synced[DATABASE];
}

int DiskUse::journalSyncs() const
{
    return g_synced[JOURNAL];
}

int DiskUse::folderSyncs() const
{
    return g_folderSyncs;
}

} // namespace testsupport
