/*
 * Decides what a target given to shellOpen may become, without opening it. classifyShellTarget
 * trims the text and picks a path by its scheme. Local paths and file: URLs go through
 * localDocument, which resolves links and checks the file. An ok result carries a URL and an empty
 * reason; a refused one, built by refused, carries an empty URL and a sentence naming the trimmed
 * text.
 */
#include "platform/ShellTarget.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

ShellTarget refused(const QString& reason)
{
    return ShellTarget {false, QUrl(), reason};
}

ShellTarget localDocument(const QString& shown, const QString& path, const QString& fragment)
{
    // A relative path is taken from the current folder; an absolute one stays as it is.
    const QFileInfo info(QDir::current().absoluteFilePath(path));
    if (!info.exists()) {
        return refused(QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(shown));
    }
    // Links are resolved before the checks, so a link to a program is judged as that program.
    const QFileInfo target(info.canonicalFilePath());
    // Opening a folder or a program "with its associated program" would start something that is
    // not a document: a file manager at best, the program itself at worst.
    if (!target.isFile() || target.isExecutable() || target.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0) {
        return refused(QStringLiteral("Cannot open \"%1\": it is not a document.").arg(shown));
    }
    // The URL is built from the resolved path, so what opens is what was checked.
    QUrl url = QUrl::fromLocalFile(target.absoluteFilePath());
    if (!fragment.isEmpty()) {
        url.setFragment(fragment);
    }
    return ShellTarget {true, url, QString()};
}

} // namespace

ShellTarget classifyShellTarget(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty()) {
        return refused(QStringLiteral("There is nothing to open."));
    }
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        // "http:page" parses with a scheme but no host, and is refused here.
        if (!url.isValid() || url.host().isEmpty()) {
            return refused(QStringLiteral("Cannot open \"%1\": it is not a valid web address.").arg(text));
        }
        return ShellTarget {true, url, QString()};
    }
    if (scheme == u"mailto") {
        if (!url.isValid() || url.path().trimmed().isEmpty()) {
            return refused(QStringLiteral("Cannot open \"%1\": it is not a valid e-mail address.").arg(text));
        }
        return ShellTarget {true, url, QString()};
    }
    if (scheme == u"file") {
        if (!url.isValid() || !url.isLocalFile()) {
            return refused(QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(text));
        }
        return localDocument(text, url.toLocalFile(), url.fragment());
    }
    // A plain path; a name that only looks like "scheme:rest" may still be a file here.
    if (url.scheme().isEmpty() || QFileInfo::exists(QDir::current().absoluteFilePath(text))) {
        return localDocument(text, text, QString());
    }
    return refused(QStringLiteral("Cannot open \"%1\": only web pages (http, https), e-mail addresses (mailto) "
                                  "and existing documents can be opened.")
                       .arg(text));
}

} // namespace platform
