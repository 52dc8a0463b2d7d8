/*
 * A scripted message-box handler: show records each box and checks it against the front of a queue
 * of expected boxes. A match is answered from that entry; a mismatch is recorded as a failure and
 * answered with platform::safeAnswer. ScopedMsgBoxScript installs a fresh script as the platform
 * handler and restores the previous handler when it is destroyed.
 */
#include "support/MsgBoxScript.h"

namespace testsupport {

platform::MsgAnswer MsgBoxScript::show(
    const QString& text, platform::MsgButtons buttons, platform::MsgIcon, const QString& title)
{
    // Every box is recorded before matching, so shown(), titles() and buttons() include the
    // unexpected ones too.
    m_shown << text;
    m_titles << title;
    m_buttons << buttons;
    if (onShow) {
        onShow(text);
    }
    const bool matches = !m_queue.empty()
        && (m_queue.front().prefixOnly ? text.startsWith(m_queue.front().text) : text == m_queue.front().text);
    // A mismatch leaves the queue untouched, so the expected box still waits for a later show.
    if (!matches) {
        const QString msg = m_queue.empty()
            ? QStringLiteral("unexpected message box: \"%1\"").arg(text)
            : QStringLiteral("message box \"%1\" where \"%2\" was expected").arg(text, m_queue.front().text);
        m_failures << msg;
        if (onFailure) {
            onFailure(msg);
        }
        return platform::safeAnswer(buttons);
    }
    // A byDefault entry ignores its stored answer.
    const platform::MsgAnswer answer
        = m_queue.front().byDefault ? platform::defaultAnswer(buttons) : m_queue.front().answer;
    m_queue.pop_front();
    return answer;
}

void MsgBoxScript::expect(const QString& text, platform::MsgAnswer answer)
{
    // Fields in order: text, answer, prefixOnly, byDefault.
    m_queue.push_back({text, answer, false, false});
}

void MsgBoxScript::expectDefault(const QString& text)
{
    // Ok only fills the answer field; byDefault makes show answer with the box's default button.
    m_queue.push_back({text, platform::MsgAnswer::Ok, false, true});
}

void MsgBoxScript::expectPrefix(const QString& prefix, platform::MsgAnswer answer)
{
    m_queue.push_back({prefix, answer, true, false});
}

void MsgBoxScript::clearPending()
{
    m_queue.clear();
}

int MsgBoxScript::pending() const
{
    return int(m_queue.size());
}

const QStringList& MsgBoxScript::shown() const
{
    return m_shown;
}

const QStringList& MsgBoxScript::titles() const
{
    return m_titles;
}

const QList<platform::MsgButtons>& MsgBoxScript::buttons() const
{
    return m_buttons;
}

const QStringList& MsgBoxScript::failures() const
{
    return m_failures;
}

ScopedMsgBoxScript::ScopedMsgBoxScript()
    : m_script(std::make_shared<MsgBoxScript>())
{
    m_previous = platform::setMsgBoxHandler(m_script);
}

ScopedMsgBoxScript::~ScopedMsgBoxScript()
{
    platform::setMsgBoxHandler(m_previous);
}

MsgBoxScript& ScopedMsgBoxScript::operator*()
{
    return *m_script;
}

MsgBoxScript* ScopedMsgBoxScript::operator->()
{
    return m_script.get();
}

} // namespace testsupport
