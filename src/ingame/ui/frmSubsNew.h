#pragma once

#include <vector>

#include <QDialog>

#include "ingame/SubsApply.h"
#include "ingame/SubsRoster.h"
#include "platform/ui/GridEditBox.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace platform {
class Grid;
}

// The substitutions window "Substitutions - <team>": one side of the game on the board in a
// six-column grid ("#", "Pos", "Ord", last name, first name, description) edited in place through a
// box kept over the current cell; new players are typed into the empty rows. Each save the user
// confirms is validated and is one unit (ingame::confirmSubstitutions): the wanted slots and
// positions, jerseys and names stored, the jersey changes written into the game's play log and the
// substitutions applied to the game, or, on a failure, none of it, the edits kept in the grid.
class frmSubsNew : public QDialog
{
    Q_OBJECT

public:
    struct Result
    {
        bool update = false; // validated line-ups were saved and applied to the game
        bool reload = false; // the play log was rewritten for jersey changes: the board loads the game again
    };

    // engine: the board's, which each confirmed save applies the substitutions to.
    frmSubsNew(scoring::ScoringEngine& engine, const ingame::SubsGame& game, QWidget* parent = nullptr);
    ~frmSubsNew() override;

    Result result() const;
    int editRow() const;
    int editCol() const;

    platform::Grid* grdRoster = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* cmdOK = nullptr; // out of sight; the default button, so that Enter closes
    QLabel* lblTeamID = nullptr; // not shown
    QTimer* tmrHideInput = nullptr;
    QMenu* mnuTeam = nullptr;
    QMenu* mnuRoster = nullptr;
    QMenu* mnuSort = nullptr;
    QAction* mnuVisitor = nullptr;
    QAction* mnuHome = nullptr;
    QAction* mnuName = nullptr;
    QAction* mnuPos = nullptr;
    QAction* mnuOrd = nullptr;

public slots:
    void mnuVisitor_Click();
    void mnuHome_Click();
    void mnuName_Click();
    void mnuPos_Click();
    void mnuOrd_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    enum class Saved
    {
        Yes,
        Invalid, // the validation refused the grid (its message shown)
        Failed, // the database refused the save (its message shown)
    };

    void buildControls();
    void buildMenus();
    void fmFillGrid(const QList<ingame::SubsRow>& rows);
    QList<ingame::SubsRow> gridRows() const;
    void fmMoveInput(int col, int row);
    void fmPlaceInput();
    void commitEdit();
    bool Form_KeyDown(int key);
    void switchTeam(bool home);
    void sortBy(ingame::SubsSort sort, QAction* item);
    bool fmReload(qint32 teamId);
    Saved saveValidated();
    bool askTryAgain();
    int lastRow() const;
    qint32 shownTeam() const;

    scoring::ScoringEngine& m_engine;
    ingame::SubsGame m_game;
    ingame::SubsSort m_sort = ingame::SubsSort::Pos;
    std::vector<std::pair<qint32, qint32>> m_keys; // per grid row: Player.ID, Roster.RosterID
    Result m_result;
    int miEditRow = 1;
    int miEditCol = 0;
    bool mbEdited = false;
    bool mbBusy = false;
    bool mbLoaded = false;
    bool m_closing = false;
    platform::EditBoxActivation m_activation;
};
