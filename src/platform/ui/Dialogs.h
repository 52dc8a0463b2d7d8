#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

namespace platform {

enum class FileDialogMode
{
    Open, // an existing file
    Save // a new or existing file; replacing an existing one is confirmed
};

struct FileDialogRequest
{
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    // The old form: "Description|pattern|Description|pattern", several patterns of one entry
    // separated by ";" ("Tallyvane Backups|*.bak|MS Access Files (*.mdb)|*.mdb"). Patterns match
    // names in any case. Empty: every file.
    QString filter;
    QString defaultName; // the file name the dialog starts with
    QString startFolder; // empty: the current folder
    QString defaultSuffix; // added to a typed name that has none ("bak" or ".bak")
};

// Who shows the file and colour dialogs: by default the real Qt dialogs (QtDialogHandler); tests
// install a script of expected dialogs and answers.
class DialogHandler
{
public:
    virtual ~DialogHandler() = default;
    // The chosen path, or the empty text when cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // The chosen colour (0x00BBGGRR), or nothing when cancelled.
    virtual std::optional<qint32> colorDialog(qint32 initialColor, const QString& title) = 0;
};

// Replaces the handler (an empty one restores the Qt dialogs); returns the one that was installed.
std::shared_ptr<DialogHandler> setDialogHandler(std::shared_ptr<DialogHandler> handler);

QString fileDialog(const FileDialogRequest& request);
QString fileDialog(FileDialogMode mode,
    const QString& title,
    const QString& filter,
    const QString& defaultName = {},
    const QString& startFolder = {});
std::optional<qint32> colorDialog(qint32 initialColor, const QString& title = {});

// The old filter form as QFileDialog name filters, one per entry ("Description (patterns)").
QStringList nameFiltersFromOld(const QString& filter);

} // namespace platform
