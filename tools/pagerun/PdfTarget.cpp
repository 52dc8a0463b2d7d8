#include "pagerun/PdfTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/FileKind.h"
#include "platform/Profile.h"
#include "platform/UserFile.h"

namespace pagerun {

namespace {

// The program's working file in its working folder.
const QString DATABASE_FILE = QStringLiteral("tally.mdb");

// Every PDF begins with these bytes.
const QByteArray PDF_MAGIC = QByteArrayLiteral("%PDF-");

// The program keeps the file it replaced at its last restore or repair as "Tallybak.mdb", and the
// file it found with a journal beside it as "Tallykept.mdb", "Tallykept1.mdb" and upward.
bool isProgramFileName(const QString& name)
{
    static const QRegularExpression names(
        QStringLiteral("^(tallybak|tallykept.*)\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    return names.match(name).hasMatch();
}

} // namespace

QString settingsWorkingDatabase()
{
    const QString folder = platform::Profile().readString(QStringLiteral("Directory"), QStringLiteral("Current"));
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(DATABASE_FILE);
}

QString refusedPdfTarget(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (isProgramFileName(QFileInfo(path).fileName())) {
        return QStringLiteral("%1 is a name Tallyvane keeps a copy of its database under; no PDF is written there.")
            .arg(shown);
    }
    // Read afresh at every save: the program may have been started on another folder since.
    platform::setWorkingDatabase(settingsWorkingDatabase());
    if (const QString refused = platform::refusedUserFile(path); !refused.isEmpty()) {
        return refused;
    }
    if (platform::fileKind(path) == platform::FileKind::None) {
        return {}; // a new file, or a dangling link that is replaced
    }
    QFile existing(path);
    QString problem;
    if (!platform::openRegularFile(existing, &problem)) {
        return problem + QStringLiteral("; it is not written over.");
    }
    if (existing.read(PDF_MAGIC.size()) != PDF_MAGIC) {
        return QStringLiteral("%1 is not a PDF; it is not written over.").arg(shown);
    }
    return {};
}

} // namespace pagerun
