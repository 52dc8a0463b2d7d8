/*
 * Asks the end-of-game decisions through a modal frmGameOver: writing the game id loads the game,
 * and only "OK" left in txtReturn after exec yields the dialog's decisions.
 */
#include "ingame/ui/GameOverDialogPort.h"

#include <QLineEdit>

#include "ingame/ui/frmGameOver.h"

GameOverDialogPort::GameOverDialogPort(QWidget* parent)
    : m_parent(parent)
{
}

std::optional<statistics::GameOverDecisions> GameOverDialogPort::askGameOver(qint32 gameId)
{
    frmGameOver dialog(m_parent);
    dialog.txtGameID->setText(QString::number(gameId));
    dialog.exec();
    if (dialog.txtReturn->text() != QStringLiteral("OK")) {
        return std::nullopt;
    }
    return dialog.decisions();
}
