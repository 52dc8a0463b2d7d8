#pragma once

#include <QVariant>
#include <QWidget>

namespace platform {

// A window whose commands change the working data by hand (typed statements, grid edits). While the
// scoring board records a play such a window takes no input: nothing it runs lands in the middle of
// the play.
inline void markHandEditWindow(QWidget* window)
{
    window->setProperty("handEditWindow", true);
}

inline bool isHandEditWindow(const QWidget* window)
{
    return window != nullptr && window->property("handEditWindow").toBool();
}

} // namespace platform
