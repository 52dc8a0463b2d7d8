/*
 * Wraps SQLite's default file layer in a registered layer that sees only opens and deletes. While
 * recording is on, it copies a file's bytes just before an unsynced delete. It drops those copies
 * when a delete in the same folder asks for a folder sync, or when a file of that name is created
 * again. PowerCut turns recording on and off around a test, and cut() writes the copies back under
 * their names. All shared state is read and written under g_lock.
 */
#include "support/PowerCut.h"

#include <map>
#include <mutex>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace testsupport {

namespace {

std::mutex g_lock;
bool g_recording = false;
std::map<QString, QByteArray> g_kept; // by the name SQLite gave, the bytes as they were at the delete
// Null until the first install, which is how installPowerCutLayer tells it has already run.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_layer;

QString folderOf(const QString& name)
{
    return QFileInfo(name).absolutePath();
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    // A null name is a temporary file with nothing to keep. A created file starts fresh, so an
    // older copy under its name no longer stands for what a cut would bring back.
    if (name && (flags & SQLITE_OPEN_CREATE)) {
        const std::lock_guard guard(g_lock);
        g_kept.erase(QString::fromUtf8(name));
    }
    return g_base->xOpen(g_base, name, f, flags, outFlags);
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    {
        const std::lock_guard guard(g_lock);
        const QString file = QString::fromUtf8(name);
        // The copy is read here, before the base layer's xDelete below unlinks the file. A file
        // that can't be opened is simply not kept.
        if (g_recording && !syncDir) {
            QFile kept(file);
            if (kept.open(QIODevice::ReadOnly)) {
                g_kept[file] = kept.readAll();
            }
        } else if (syncDir) {
            // The folder's sync writes every unlink made in it so far.
            const QString folder = folderOf(file);
            for (auto it = g_kept.begin(); it != g_kept.end();) {
                // erase returns the next element, so the loop never steps from an erased iterator.
                it = folderOf(it->first) == folder ? g_kept.erase(it) : std::next(it);
            }
        }
    }
    return g_base->xDelete(g_base, name, syncDir);
}

} // namespace

void installPowerCutLayer()
{
    if (g_base) {
        return;
    }
    // nullptr asks SQLite for the current default layer, which every call is then forwarded to.
    g_base = sqlite3_vfs_find(nullptr);
    // Files are the base layer's own; only the names of opened and deleted files pass through us.
    g_layer = *g_base;
    g_layer.zName = "tv-power-cut";
    g_layer.pNext = nullptr;
    g_layer.xOpen = layerOpen;
    g_layer.xDelete = layerDelete;
    // The second argument makes this the default layer, so only connections opened after this call
    // pass through it.
    sqlite3_vfs_register(&g_layer, 1);
}

PowerCut::PowerCut()
{
    installPowerCutLayer();
    const std::lock_guard guard(g_lock);
    g_kept.clear();
    g_recording = true;
}

PowerCut::~PowerCut()
{
    const std::lock_guard guard(g_lock);
    g_recording = false;
    g_kept.clear();
}

QStringList PowerCut::cut()
{
    const std::lock_guard guard(g_lock);
    g_recording = false;
    QStringList back;
    for (const auto& [name, bytes] : g_kept) {
        QFile file(name);
        // A file not written back in full is left out of the answer, but its copy is still dropped
        // below.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
            back << name;
        }
    }
    g_kept.clear();
    return back;
}

} // namespace testsupport
