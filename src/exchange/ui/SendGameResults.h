#pragma once

#include <QString>

class QWidget;

namespace exchange::ui {

// Send Game Results: the game selection (frmGmSelect); when names or other texts of the chosen
// games' leagues, teams and players fall outside the upload's code page, the user is told which and
// in which fields and chooses to send them anyway or to stop; then the upload file "Ruvata.txt" in the
// current folder for the chosen games with a progress window, then the service's page webAddress
// (http or https only) in the browser, where the user sends the file. Nothing chosen ends it
// silently; a selection that names no game, or an upload that fails, writes no file, opens nothing
// and tells the user.
void sendGameResults(QWidget* parent, const QString& webAddress);

} // namespace exchange::ui
