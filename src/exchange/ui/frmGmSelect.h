#pragma once

#include <vector>

#include <QDialog>

#include "exchange/GameSelection.h"

class QAction;
class QMenu;
class QPushButton;

namespace platform {
class Grid;
}

// "Game Select": the Final games, newest first, from which the user marks those to send to the web
// statistics service. A filter (earliest day serial and a status) narrows the list; it is kept in
// "tally.ini", section "Game_Search", and comes back the next time the window opens. The answer
// (answer()) is "" unless Send or OK closed the window: Send answers the marked games in the list
// form (",12,15, "), OK (Enter) the current row's game in the same form.
class frmGmSelect : public QDialog
{
    Q_OBJECT

public:
    explicit frmGmSelect(QWidget* parent = nullptr);

    exchange::GameSelection answer() const;
    // The game id of each grid row; 0 for the heading row and a row without a game.
    const std::vector<qint32>& gameIds() const;

    platform::Grid* grdGames = nullptr;
    QPushButton* cmdToggle = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuSort = nullptr;
    QAction* mnuIncludeAll = nullptr;
    QAction* mnuIncludeSome = nullptr;
    QAction* mnuDash = nullptr;
    QAction* mnuCancel = nullptr;

    QString fmBuildExportList() const;
    void fmRestoreMarks(const QString& list);

public slots:
    void cmdExport_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdToggle_Click();
    void cmdSelectAll_Click();
    void cmdClearAll_Click();
    void mnuIncludeAll_Click();
    void mnuIncludeSome_Click();
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setMarks(const QString& mark);
    // Refills the grid from the filter, the first game row current; when the games cannot be read
    // the message lead, the error number, separator and the description is shown under title, the
    // grid is left empty and the answer is false.
    bool fmFillGameGrid(const QString& lead, const QString& separator, const QString& title);
    bool filterInForce() const;

    qint32 m_fromJulDate = 0;
    QString m_status = QStringLiteral("All");
    std::vector<qint32> m_gameIds;
    bool m_filling = false;
    exchange::GameSelection m_answer;
};
