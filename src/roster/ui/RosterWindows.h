#pragma once

#include <functional>

#include <QtGlobal>

namespace roster::ui {

// What the line-up editor reaches in other parts of the program, handed in by the program. An empty
// entry means it is not built: its menu item stays disabled.
class RosterWindows
{
public:
    template <typename Signature> using Opener = std::function<Signature>;

    virtual ~RosterWindows() = default;

    // The line-up report of the team as stored, handed to the print program.
    virtual Opener<void(qint32 teamId)> printLineUp() const = 0;
};

} // namespace roster::ui
