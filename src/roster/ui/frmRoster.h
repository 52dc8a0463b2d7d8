#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "platform/ui/GridEditBox.h"
#include "roster/LineUp.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace platform {
class Grid;
}

namespace roster::ui {
class RosterWindows;
}

// The line-up editor "Line Up - <team>": the team's players in a six-column grid ("#", "Pos", "Ord",
// last name, first name, description) edited in place through a box kept over the current cell. New
// players are typed into empty rows. Sorting, Reset, Create Default, Save & Close (the menu item and
// Enter) with validation, the player window and the season statistics of the team. Every save is one
// transaction; a save that fails or meets a position or slot outside the setup's limits stores
// nothing and leaves the grid as typed.
class frmRoster : public QDialog
{
    Q_OBJECT

public:
    // windows: what the editor opens elsewhere; none leaves the line-up report disabled.
    explicit frmRoster(qint32 teamId, QWidget* parent = nullptr, const roster::ui::RosterWindows* windows = nullptr);
    ~frmRoster() override;

    bool lineUpChanged() const;
    bool playersSaved() const; // a player was saved in the player window opened from here
    qint64 rowPlayerId(int row) const; // the Player key of a data row, 0 for a row typed in
    int editRow() const;
    int editCol() const;

    platform::Grid* grdRoster = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* cmdOK = nullptr; // out of sight; the default button, so that Enter saves and closes
    QLabel* lblTeamID = nullptr;
    QTimer* tmrHideInput = nullptr;
    QMenu* mnuLineUp = nullptr;
    QMenu* mnuSort = nullptr;
    QMenu* mnuStats = nullptr;
    QMenu* mnuPly = nullptr;
    QMenu* mnuReport = nullptr;
    QAction* mnuName = nullptr;
    QAction* mnuPos = nullptr;
    QAction* mnuOrd = nullptr;
    QAction* mnuReset = nullptr;
    QAction* mnuDefault = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuStatsView = nullptr;
    QAction* mnuPlayers = nullptr;
    QAction* mnuPrintRoster = nullptr;

public slots:
    void mnuName_Click();
    void mnuPos_Click();
    void mnuOrd_Click();
    void mnuReset_Click();
    void mnuDefault_Click();
    void mnuPlayers_Click();
    void mnuStatsView_Click();
    void mnuPrintRoster_Click();
    void fmSaveAndClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    bool reload(roster::LineUpSort sort); // re-reads and refills; false (with a message) on a failure
    void fmFillGrid(const roster::LineUp& rows);
    void startAtFirstCell();
    roster::LineUp gridRows() const;
    void writeRows(const roster::LineUp& rows);
    void fmMoveInput(int col, int row);
    void fmPlaceInput();
    void commitEdit();
    bool Form_KeyDown(int key);
    void sortBy(roster::LineUpSort sort, QAction* item);
    void fmResort();
    bool fmSaveRoster(); // unvalidated; false when nothing was stored
    bool offerSave(); // "Save Changes?" when changed; false when a chosen save failed
    bool fmValidateRoster();
    int lastRow() const;

    qint32 m_teamId = 0;
    const roster::ui::RosterWindows* m_windows = nullptr;
    roster::LineUpSort m_sort = roster::LineUpSort::Name;
    std::vector<qint64> mvRowPlayerIDs;
    int miEditRow = 1;
    int miEditCol = 0;
    bool mbLineUpChanged = false;
    bool mbBusy = false;
    bool m_playersSaved = false;
    bool m_closing = false;
    platform::EditBoxActivation m_activation;
};
