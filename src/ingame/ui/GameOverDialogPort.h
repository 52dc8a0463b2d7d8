#pragma once

#include <QPointer>
#include <QWidget>

#include "ingame/GameOverPort.h"

// The end-of-game decisions asked through the real dialog, shown modally over parent.
class GameOverDialogPort : public ingame::GameOverPort
{
public:
    explicit GameOverDialogPort(QWidget* parent = nullptr);
    std::optional<statistics::GameOverDecisions> askGameOver(qint32 gameId) override;

private:
    QPointer<QWidget> m_parent;
};
