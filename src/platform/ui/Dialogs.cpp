/*
 * Sends file and colour dialog requests to whichever DialogHandler is installed, or to a static
 * QtDialogHandler while none is. It also turns the old pipe-separated filter text into QFileDialog
 * name filters. Tests swap the handler through setDialogHandler and can restore the one it
 * returns.
 */
#include "platform/ui/Dialogs.h"

#include <QStringList>

#include "platform/ui/QtDialogHandler.h"

namespace platform {

namespace {

std::shared_ptr<DialogHandler>& current()
{
    static std::shared_ptr<DialogHandler> handler;
    return handler;
}

DialogHandler& handler()
{
    static QtDialogHandler qtDialogs;
    // The Qt handler is built on first use and lives until static destruction. An installed
    // handler is shared with the caller through shared_ptr.
    return current() ? *current() : static_cast<DialogHandler&>(qtDialogs);
}

} // namespace

std::shared_ptr<DialogHandler> setDialogHandler(std::shared_ptr<DialogHandler> handler)
{
    // The previous handler is handed back so that a caller such as a test can put it back
    // afterwards.
    auto old = std::move(current());
    current() = std::move(handler);
    return old;
}

QString fileDialog(const FileDialogRequest& request)
{
    return handler().fileDialog(request);
}

QString fileDialog(FileDialogMode mode,
    const QString& title,
    const QString& filter,
    const QString& defaultName,
    const QString& startFolder)
{
    FileDialogRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = filter;
    request.defaultName = defaultName;
    request.startFolder = startFolder;
    return fileDialog(request);
}

std::optional<qint32> colorDialog(qint32 initialColor, const QString& title)
{
    return handler().colorDialog(initialColor, title);
}

QStringList nameFiltersFromOld(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Parts alternate description and patterns. A trailing description without patterns is
    // skipped, so "A|*.a|B" gives one filter and an empty filter gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // File names on this system are case-sensitive; the old patterns were not.
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            for (const QString& variant :
                {pattern.trimmed(), pattern.trimmed().toLower(), pattern.trimmed().toUpper()}) {
                if (!variant.isEmpty() && !patterns.contains(variant)) {
                    patterns << variant;
                }
            }
        }
        // An entry whose patterns were all empty adds no filter.
        if (!patterns.isEmpty()) {
            result << QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(u' '));
        }
    }
    return result;
}

} // namespace platform
