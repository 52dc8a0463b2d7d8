#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

class QObject;

namespace frame {

// The whole-file check of the working database (PRAGMA quick_check) takes most of a start on a
// large file, and longer the first time after boot. It runs before anything is written only when
// the file may have been left half written or changed by someone else: the last session did not
// end cleanly, the program never closed this file, or a journal lies beside it. Otherwise the file
// is checked after the board is shown, on a connection of its own that writes nothing, in a thread of its own.

// Whether the file at path is as this program left it when it last closed it cleanly after a
// check found it sound: the same file (device, inode), size, modification time and change counter,
// with no journal beside it. The record is kept in "tally.ini", one for each file.
bool closedCleanly(const QString& path);

// Forgets the record of the file's clean close: the session that begins may not end cleanly.
void forgetCleanClose(const QString& path);

// Whether this session's check of the working file (at start-up, or the one after it) found it sound.
bool workingFileChecked();
void setWorkingFileChecked(bool sound);

// Records the closed working file at path as closed cleanly, when this session's check found it
// sound; otherwise leaves no record, so that the next start checks the file before anything else.
void recordCleanClose(const QString& path);

// Checks the file at path in a thread of its own and calls done with the damage found ("" when the
// file is sound) on the thread of context, unless the check is stopped first. A sound result marks
// the file checked (setWorkingFileChecked). One check at a time: a new one stops the last.
void startBackgroundCheck(const QString& path, QObject* context, std::function<void(const QString& damage)> done);

// Stops a check that is running (it reports nothing then) and waits for its thread to end. Closing
// the database (APPGLOB::gmCloseDatabase) calls it, so no check reads a file that is being replaced.
void stopBackgroundCheck();

// How long the whole-file check took in the last start-up that ran it before the board (0 when it
// was left for after the board), in nanoseconds; for the start-up benchmark.
qint64 startupCheckNsecs();
void setStartupCheckNsecs(qint64 nsecs);

} // namespace frame
