/*
 * Answers file and colour dialogs from a queue of expected dialogs, each holding the answer it
 * gives. next() checks the front entry against the dialog's kind and title. fileDialog() and
 * colorDialog() record the request first and pop the front entry only when it matched, so a dialog
 * that fails leaves the queue as it was for the next one. ScopedDialogScript installs a new script
 * as the platform dialog handler and puts the earlier handler back when it is destroyed.
 */
#include "support/DialogScript.h"

namespace testsupport {

const DialogScript::Expected* DialogScript::next(bool file, const QString& title)
{
    const char* kind = file ? "file" : "colour";
    QString failure;
    if (m_queue.empty()) {
        failure = QStringLiteral("unexpected %1 dialog \"%2\"").arg(QLatin1String(kind), title);
    } else if (m_queue.front().file != file) {
        failure = QStringLiteral("%1 dialog \"%2\" where another kind was expected").arg(QLatin1String(kind), title);
    } else if (!m_queue.front().title.isEmpty() && m_queue.front().title != title) {
        failure = QStringLiteral("%1 dialog \"%2\" where \"%3\" was expected")
                      .arg(QLatin1String(kind), title, m_queue.front().title);
    }
    if (!failure.isEmpty()) {
        m_failures << failure;
        if (onFailure) {
            onFailure(failure);
        }
        // A failed match returns null and pops nothing, which the callers turn into a cancelled
        // answer: an empty path or no colour.
        return nullptr;
    }
    return &m_queue.front();
}

QString DialogScript::fileDialog(const platform::FileDialogRequest& request)
{
    // Recorded before the match is checked, so fileRequests() also lists unexpected dialogs.
    m_fileRequests << request;
    const Expected* expected = next(true, request.title);
    if (!expected) {
        return QString();
    }
    // Copied out before pop_front(), which destroys the entry that expected points to.
    const QString answer = expected->path;
    m_queue.pop_front();
    return answer;
}

std::optional<qint32> DialogScript::colorDialog(qint32 initialColor, const QString& title)
{
    m_colorRequests << initialColor;
    const Expected* expected = next(false, title);
    if (!expected) {
        return std::nullopt;
    }
    const std::optional<qint32> answer = expected->color;
    m_queue.pop_front();
    return answer;
}

void DialogScript::expectFile(const QString& answerPath, const QString& title)
{
    m_queue.push_back({true, title, answerPath, std::nullopt});
}

void DialogScript::expectColor(std::optional<qint32> answer, const QString& title)
{
    m_queue.push_back({false, title, QString(), answer});
}

int DialogScript::pending() const
{
    return int(m_queue.size());
}

const QList<platform::FileDialogRequest>& DialogScript::fileRequests() const
{
    return m_fileRequests;
}

const QList<qint32>& DialogScript::colorRequests() const
{
    return m_colorRequests;
}

const QStringList& DialogScript::failures() const
{
    return m_failures;
}

ScopedDialogScript::ScopedDialogScript()
    : m_script(std::make_shared<DialogScript>())
{
    // Keeps whatever handler was installed before, even another script, so nested guards restore
    // in reverse order.
    m_previous = platform::setDialogHandler(m_script);
}

ScopedDialogScript::~ScopedDialogScript()
{
    platform::setDialogHandler(m_previous);
}

DialogScript& ScopedDialogScript::operator*()
{
    return *m_script;
}

DialogScript* ScopedDialogScript::operator->()
{
    return m_script.get();
}

} // namespace testsupport
