/*
 * Builds a QFileDialog or QColorDialog from a request, parented to the active window, and runs it
 * with exec(). It returns the chosen path or colour, or an empty string or nullopt when the user
 * cancels.
 */
#include "platform/ui/QtDialogHandler.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

#include "platform/ui/Colors.h"

namespace platform {

QString QtDialogHandler::fileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    const bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open mode allows only an existing file; Save mode also accepts a new name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFiltersFromOld(request.filter);
    // An empty converted filter list leaves the dialog's own default filters.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    QString suffix = request.defaultSuffix;
    // QFileDialog wants the suffix without its dot, so ".txt" becomes "txt".
    if (suffix.startsWith(u'.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    // A missing or nonexistent start folder falls back to the current directory.
    dialog.setDirectory(request.startFolder.isEmpty() || !QDir(request.startFolder).exists() ? QDir::currentPath()
                                                                                             : request.startFolder);
    if (!request.defaultName.isEmpty()) {
        dialog.selectFile(request.defaultName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<qint32> QtDialogHandler::colorDialog(qint32 initialColor, const QString& title)
{
    // Colours come and go as OLE integers converted by colorFromOle and oleFromColor.
    QColorDialog dialog(colorFromOle(initialColor), QApplication::activeWindow());
    if (!title.isEmpty()) {
        dialog.setWindowTitle(title);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return oleFromColor(dialog.selectedColor());
}

} // namespace platform
