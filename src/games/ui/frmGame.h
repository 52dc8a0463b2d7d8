#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "games/GameEdit.h"
#include "games/GameList.h"
#include "games/ShownGame.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace platform {
class Grid;
}

namespace games {
class GameWindows;
} // namespace games

// "Game Information": every game in a grid (date, time, visitor, home, status), sorted by date or
// status and limited through "Include Games", above an editor for one game on two pages (details;
// comments and umpires). From here a game is created, edited, made current on the board (or
// released), deleted (a Final game leaves the season first), given statistics by hand, and its reports
// and tools are opened through windows.
class frmGame : public QDialog
{
    Q_OBJECT

public:
    explicit frmGame(games::GameWindows& windows, QWidget* parent = nullptr);
    ~frmGame() override;

    // The grid's game ids by row (0 for the header and blank rows).
    const std::vector<qint32>& gameIds() const;

    QPushButton* cmdFrame1 = nullptr;
    QPushButton* cmdFrame2 = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtTime = nullptr;
    QComboBox* cboVisitor = nullptr;
    QComboBox* cboHome = nullptr;
    QLineEdit* txtAR = nullptr;
    QLineEdit* txtAH = nullptr;
    QLineEdit* txtAE = nullptr;
    QLineEdit* txtHR = nullptr;
    QLineEdit* txtHH = nullptr;
    QLineEdit* txtHE = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLineEdit* txtSide = nullptr;
    QPlainTextEdit* txtUmpires = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QLabel* Label28 = nullptr; // "Home:", a link to the home team's line-up
    QLabel* Label29 = nullptr; // "Visitor:", likewise
    QLabel* lblStatus = nullptr;
    QLabel* lblCurrent = nullptr;
    QLabel* lblRuvataID = nullptr;
    QLabel* lblID = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;
    platform::Grid* grdGames = nullptr;

    QMenu* mnuEdit = nullptr;
    QMenu* mnuReports = nullptr;
    QMenu* mnuSort = nullptr;
    QAction* mnuCurrent = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuStats = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuTech = nullptr;
    QAction* mnuBoxscore = nullptr;
    QAction* mnuPlaylog = nullptr;
    QAction* mnuGame = nullptr;
    QAction* mnuStatsRep = nullptr;
    QAction* mnuDate = nullptr;
    QAction* mnuLocation = nullptr;
    QAction* mnuIncludeAll = nullptr;
    QAction* mnuIncludeSome = nullptr;
    QAction* mnudsh = nullptr;
    QAction* mnuCancel = nullptr;

public slots:
    void grdGames_Click();
    void grdGames_DblClick();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdSelect_Click();
    void cmdDelete_Click();
    void mnuCurrent_Click();
    void mnuStats_Click();
    void mnuDate_Click();
    void mnuLocation_Click();
    void mnuIncludeAll_Click();
    void mnuIncludeSome_Click();
    void mnuBoxscore_Click();
    void mnuStatsRep_Click();
    void mnuGame_Click();
    void mnuPlaylog_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void mnuTech_Click();
    void Label28_Click();
    void Label29_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void fmLoadTeams();
    // The list as filter selects it (the grid keeps the rows read so far on a failure).
    void rebuildList(const games::GameFilter& filter, const QString& lead, const QString& title);
    void fmFillGameGrid(const std::vector<games::GameListRow>& rows);
    void loadRow(int row);
    void showGame(const games::GameEdit& g);
    // The game as stored now, selected in the list when listed; a game no longer there empties the
    // editor.
    void showStoredGame(qint32 id);
    void fmShowDetailsPage();
    void fmShowCommentsPage();
    void fmClearFields();
    bool fmValidateGame();
    enum class SaveOutcome
    {
        Saved,
        Failed,
        ChangedElsewhere,
    };
    SaveOutcome fmSaveGame();
    void fmMakeCurrent();
    void fmToggleCurrent();
    void fmDeleteGame();
    void showCurrentMark(bool current);
    void lockTeams(const QString& status);
    void saveIsDefault();
    void chooseSort(QAction* item, games::GameSort sort, const QString& lead, const QString& title);
    bool gameShown(const QString& message, const QString& title);
    games::ShownGame shownGame() const;
    qint32 shownId() const;
    qint32 teamOf(const QComboBox* list) const;
    void openLineUp(const QComboBox* list);
    void openForGame(const std::function<void(qint32, QWidget*)>& open);

    games::GameWindows& m_windows;
    std::vector<qint32> vGameIDs;
    bool bFilling = false;
    games::GameFilter m_filter; // lFromJulDate, sStatusFilter and sSortOrder
    // The shown game as it was read; Save writes nothing over a column another window changed since.
    std::optional<games::GameEdit> m_loaded;
};
