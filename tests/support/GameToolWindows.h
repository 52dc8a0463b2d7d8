#pragma once

#include <QWidget>

#include "exchange/ui/frmImport2.h"
#include "games/ui/GameWindows.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmTechSupp.h"

namespace testsupport {

// The game window's export, import and support editor as the program opens them, without a board
// (the support editor reloads no board game). Header only: a test that uses it links exchange_ui and
// maintenance_ui.
class GameToolWindows : public games::NoGameWindows
{
public:
    games::Opener<void(qint32, QWidget*)> exportGame() override
    {
        return [](qint32 gameId, QWidget* parent) {
            frmBackup window(frmBackup::Request::Export, parent, gameId);
            window.exec();
        };
    }

    games::Opener<void(QWidget*)> importGame() override
    {
        return [](QWidget* parent) {
            frmImport2 window(parent);
            window.exec();
        };
    }

    games::Opener<void(qint32, QWidget*)> openTechSupport() override
    {
        return [](qint32 gameId, QWidget* parent) {
            frmTechSupp editor(gameId, {}, parent);
            editor.exec();
        };
    }
};

} // namespace testsupport
