#pragma once

#include <vector>

#include <QDialog>

#include "roster/TeamRecords.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace roster::ui {
class RosterWindows;
class TeamWindows;
} // namespace roster::ui

// "Team Information": the teams by name, edited one at a time (name, league, staff, comments,
// colours, record), with their deletion and the menus that open the team's players (frmPlayer),
// line-up (frmRoster), season statistics (frmNewStat) and rebuild (frmGauge), and print its team,
// schedule and statistics reports through `windows` (none given: those items stay disabled). Opened with a team
// name, the list holds the teams of that name and the first is shown at once. Closing saves the team
// on display when it has a name and a league. A chosen colour sets APPGLOB::gbTeamColorsChanged and
// colorsChanged(), so that the board repaints the game's colours.
class frmTeam : public QDialog
{
    Q_OBJECT

public:
    explicit frmTeam(
        const QString& teamName = {}, QWidget* parent = nullptr, roster::ui::TeamWindows* windows = nullptr);

    bool colorsChanged() const;
    bool playersSaved() const; // a player was saved in a player or line-up window opened from here
    // What the line-up editor opened from here reaches (its line-up report); none by default.
    void setRosterWindows(const roster::ui::RosterWindows* windows);

    QLineEdit* txtName = nullptr;
    QComboBox* cboLeague = nullptr;
    QLineEdit* txtCoach = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtScoreKeeper = nullptr;
    QLineEdit* txtWin = nullptr;
    QLineEdit* txtLoss = nullptr;
    QLineEdit* txtTie = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QListWidget* lstTeams = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNewTeam = nullptr;
    QPushButton* cmdDelTeam = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblColorUniform = nullptr;
    QLabel* lblColorNumber = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblRuvataID = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuStats = nullptr;
    QMenu* mnuReports = nullptr;
    QAction* mnuLineUp = nullptr;
    QAction* mnuPlayers = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuCalc = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuTeam = nullptr;
    QAction* mnuGame = nullptr;
    QAction* mnuStatPrint = nullptr;

    qint32 uniformColor() const; // 0x00BBGGRR of the swatches
    qint32 numberColor() const;

public slots:
    void lstTeams_Click();
    void cmdSave_Click();
    void cmdNewTeam_Click();
    void cmdDelTeam_Click();
    void cmdClose_Click();
    void mnuLineUp_Click();
    void mnuPlayers_Click();
    void mnuDisplay_Click();
    void mnuCalc_Click();
    void mnuDelete_Click();
    void mnuTeam_Click();
    void mnuGame_Click();
    void mnuStatPrint_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    void reloadTeams(const std::optional<QString>& name = std::nullopt);
    void fmFillTeamList();
    void fmClearTeam();
    bool fmSaveTeam(); // false when nothing was written
    void pickColor(bool uniform);
    void setSwatch(QLabel* swatch, qint32 color);
    bool teamSelected(const QString& message);
    qint32 shownId() const;

    roster::ui::TeamWindows* m_windows = nullptr;
    bool bNamedTeam = false;
    bool m_colorsChanged = false;
    bool m_playersSaved = false;
    const roster::ui::RosterWindows* m_rosterWindows = nullptr;
    bool m_closed = false;
    qint32 m_uniform = 0;
    qint32 m_number = 0;
    qint32 m_dialogColor = 0; // the colour dialog opens on the colour last chosen in it
    std::vector<roster::TeamRecord> m_teams; // the list's rows, entry i is row i
};
