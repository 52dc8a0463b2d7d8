#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace dao {
class Recordset;
}

namespace scoring {
class BoardGrid;
}

// The at-bat recap "Offensive Recap (Game)": one player's lines of the game, the player being a row
// of one of the board's line-up grids; Prev and Next step through that grid's rows. Reads only.
class frmBat : public QDialog
{
    Q_OBJECT

public:
    // grid: the board's line-up grid (name in column 3, player id in column 6, row 0 the header);
    // row: the grid row to start on; plays: the current game's Play rows, null without a game;
    // board: the window whose top and height the recap takes (none: centred only).
    frmBat(scoring::BoardGrid& grid, qint32 row, dao::Recordset* plays, QWidget* board = nullptr);

    qint32 currentRow() const;

    QLabel* lblName = nullptr;
    QListWidget* lstRecap = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdClose_Click();

private:
    void fmShowBatter();
    void fmFillRecap(qint32 playerId);

    scoring::BoardGrid& m_grid;
    qint32 m_row = 1;
    dao::Recordset* m_plays = nullptr;
};
