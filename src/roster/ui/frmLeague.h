#pragma once

#include <vector>

#include <QDialog>

#include "roster/LeagueRecords.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Grid;
}

namespace roster::ui {
class LeagueWindows;
}

// "League Information": the leagues by name, edited one at a time (name, innings per game,
// comments), beside the standings of the league on display. "&Calc" counts the standings again from
// the Final games; "&Delete" deletes the league with its teams and games, never the game on the
// scoring board (currentGameId, 0 for none). A double click on a team opens the team window, and the
// statistics and report items open their windows, through windows. Closing saves the league on
// display when it has a name and an innings count; a count the League table refuses keeps the window
// open with a message.
class frmLeague : public QDialog
{
    Q_OBJECT

public:
    frmLeague(roster::ui::LeagueWindows& windows, qint32 currentGameId, QWidget* parent = nullptr);

    QListWidget* lstLeagues = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtInnings = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    platform::Grid* grdTeams = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblRuvataID = nullptr;
    QMenu* mnuStats = nullptr;
    QMenu* mnuReportMenu = nullptr;
    QAction* mnuStatView = nullptr;
    QAction* mnuStatPrint = nullptr;
    QAction* mnuCalc = nullptr;
    QAction* mnuReport = nullptr;

public slots:
    void lstLeagues_Click();
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdDel_Click();
    void cmdClose_Click();
    void grdTeams_DblClick();
    void mnuCalc_Click();
    void mnuStatView_Click();
    void mnuStatPrint_Click();
    void mnuReport_Click();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void reloadLeagues();
    void fmLoadLeagueList();
    void fmClearLeague();
    void clearStandings();
    void fmFillStandings();
    // Writes the fields to the league on display (a new league when there is none); false, after
    // saying why, when nothing was written.
    bool fmSaveLeague();
    // A name and an innings count were typed (else the fields are not saved, and nothing is said).
    bool fieldsToSave() const;
    // The typed innings count is one the League table takes; else says so and puts the focus there.
    bool inningsAccepted();
    bool leagueSelected(const QString& message);
    qint32 shownId() const;

    roster::ui::LeagueWindows& m_windows;
    qint32 m_currentGameId = 0;
    bool m_closed = false;
    bool m_shown = false;
    std::vector<roster::LeagueRecord> m_leagues; // the list's rows, entry i is row i
};
