#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// What shellOpen may hand to the desktop, decided without opening anything: web pages (http,
// https), e-mail addresses (mailto) and existing local documents, given as a path (relative to the
// current folder or absolute) or a file: URL. Everything else is refused with a message for the
// user: other schemes, missing files, folders and programs (executable files, .desktop launchers),
// and an empty target. Blanks around the target are ignored. Nothing is ever passed to a shell.
struct ShellTarget
{
    bool ok = false;
    QUrl url; // what to open, when ok
    QString reason; // why not, when refused: a complete sentence for a message box
};

ShellTarget classifyShellTarget(const QString& target);

} // namespace platform
