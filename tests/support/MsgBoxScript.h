#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/MsgBox.h"

namespace testsupport {

// A message-box handler for tests: a queue of expected boxes (text, answer). A box that is not the
// next expected one, or any box when the queue is empty, is a failure reported through onFailure
// (and kept in failures()); it is answered Cancel/No.
class MsgBoxScript : public platform::MsgBoxHandler
{
public:
    struct Expected
    {
        QString text;
        platform::MsgAnswer answer = platform::MsgAnswer::Ok;
        bool prefixOnly = false; // match the beginning of the text only
        bool byDefault = false; // answered with the box's default button (what Enter presses)
    };

    platform::MsgAnswer show(
        const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon, const QString& title) override;

    void expect(const QString& text, platform::MsgAnswer answer = platform::MsgAnswer::Ok);
    void expectPrefix(const QString& prefix, platform::MsgAnswer answer = platform::MsgAnswer::Ok);
    // A box answered as the user pressing Enter does: with its default button.
    void expectDefault(const QString& text);
    int pending() const;
    void clearPending(); // drops the expected boxes not shown (for a box that may or may not come)
    const QStringList& shown() const; // texts of every box shown
    const QStringList& titles() const;
    const QList<platform::MsgButtons>& buttons() const; // the buttons of every box shown
    const QStringList& failures() const;
    std::function<void(const QString&)> onFailure;
    std::function<void(const QString&)> onShow; // called for every box as it is shown

private:
    std::deque<Expected> m_queue;
    QStringList m_shown;
    QStringList m_titles;
    QList<platform::MsgButtons> m_buttons;
    QStringList m_failures;
};

// Installs a script for the life of the guard and puts the previous handler back afterwards.
class ScopedMsgBoxScript
{
public:
    ScopedMsgBoxScript();
    ~ScopedMsgBoxScript();
    MsgBoxScript& operator*();
    MsgBoxScript* operator->();

private:
    std::shared_ptr<MsgBoxScript> m_script;
    std::shared_ptr<platform::MsgBoxHandler> m_previous;
};

} // namespace testsupport
