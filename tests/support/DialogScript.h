#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/Dialogs.h"

namespace testsupport {

// A file/colour dialog handler for tests: a queue of expected dialogs with their answers. A dialog
// of another kind or title than the next expected one, or any dialog when the queue is empty, is a
// failure reported through onFailure (and kept in failures()); it is answered as cancelled.
class DialogScript : public platform::DialogHandler
{
public:
    QString fileDialog(const platform::FileDialogRequest& request) override;
    std::optional<qint32> colorDialog(qint32 initialColor, const QString& title) override;

    // An empty title matches any title; an empty path answers as cancelled.
    void expectFile(const QString& answerPath, const QString& title = {});
    void expectColor(std::optional<qint32> answer, const QString& title = {});
    int pending() const;
    const QList<platform::FileDialogRequest>& fileRequests() const; // every file dialog shown
    const QList<qint32>& colorRequests() const; // the initial colour of every colour dialog shown
    const QStringList& failures() const;
    std::function<void(const QString&)> onFailure;

private:
    struct Expected
    {
        bool file = true;
        QString title;
        QString path;
        std::optional<qint32> color;
    };

    const Expected* next(bool file, const QString& title);

    std::deque<Expected> m_queue;
    QList<platform::FileDialogRequest> m_fileRequests;
    QList<qint32> m_colorRequests;
    QStringList m_failures;
};

// Installs a script for the life of the guard and puts the previous handler back afterwards.
class ScopedDialogScript
{
public:
    ScopedDialogScript();
    ~ScopedDialogScript();
    DialogScript& operator*();
    DialogScript* operator->();

private:
    std::shared_ptr<DialogScript> m_script;
    std::shared_ptr<platform::DialogHandler> m_previous;
};

} // namespace testsupport
