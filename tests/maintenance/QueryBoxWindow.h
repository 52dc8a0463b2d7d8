#pragma once

#include <functional>

#include <QPointer>
#include <QString>

#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmTechSupp.h"

namespace testsupport {

// One of the two query boxes of the support windows, the database browser's or the support editor's,
// in its window opened as a user opens it; the window goes with the object.
class QueryBoxWindow
{
public:
    enum class Box
    {
        Browser,
        Support,
    };

    QueryBoxWindow() = default;
    ~QueryBoxWindow();
    QueryBoxWindow(const QueryBoxWindow&) = delete;
    QueryBoxWindow& operator=(const QueryBoxWindow&) = delete;

    // Shows the box's window and makes it active; the support editor on gameId. With a table, the
    // browser shows it, chosen in its list with the keyboard. False when that did not come about.
    bool open(Box which, const std::function<void(qint32)>& loadGame, qint32 gameId = 0, const QString& table = {});
    // Types text into the box and presses its query button; pasted puts it in whole, as a paste does.
    void issue(const QString& text, bool pasted = false);
    // Closes the window.
    void close();

    Box box = Box::Browser;
    QPointer<frmBrowser> browser;
    QPointer<frmTechSupp> support;
};

} // namespace testsupport
