#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>

namespace testsupport {

// Runs open, which shows a modal window of type W (its exec() returns only when the window closes),
// and hands that window to answer as soon as it is shown; answer must close it. Answers whether
// such a window opened.
template <typename W> bool answerModal(const std::function<void()>& open, const std::function<void(W*)>& answer)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll, &answer] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll.stop();
            seen = true;
            answer(w);
        }
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

} // namespace testsupport
