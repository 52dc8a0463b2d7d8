/*
 * Shows one line-up grid row's recap at a time. fmShowBatter moves the grid's current cell to
 * m_row, reads the player id and name there, and hands the id to fmFillRecap, which lists that
 * player's lines from the game's Play rows. Prev and Next move m_row between row 1 and the grid's
 * last row, then show the batter again. currentRow gives the caller the row the user ended on.
 */
#include "ingame/ui/frmBat.h"

#include <limits>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "ingame/AtBatRecap.h"
#include "platform/Numbers.h"
#include "scoring/BoardGrid.h"
#include "scoring/BoardModel.h"

frmBat::frmBat(scoring::BoardGrid& grid, qint32 row, dao::Recordset* plays, QWidget* board)
    : QDialog(board)
    , m_grid(grid)
    , m_row(row)
    , m_plays(plays)
{
    setObjectName(QStringLiteral("frmBat"));
    setWindowTitle(QStringLiteral("Offensive Recap (Game)"));
    setModal(true);
    setSizeGripEnabled(true);

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lstRecap = new QListWidget(this);
    lstRecap->setObjectName(QStringLiteral("lstRecap"));
    cmdPrev = new QPushButton(QStringLiteral("&Prev"), this);
    cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
    cmdPrev->setAutoDefault(false);
    cmdNext = new QPushButton(QStringLiteral("&Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdPrev, &QPushButton::clicked, this, &frmBat::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmBat::cmdNext_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBat::cmdClose_Click);

    // The list takes what height the window has, and never less than none.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrev);
    buttons->addWidget(cmdNext);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblName);
    top->addWidget(lstRecap, 1);
    top->addLayout(buttons);

    resize(360, 400);
    APPGLOB::gmCenterForm(this);
    // With a board, the recap keeps its centred x and its width but takes the board's top and
    // height, or its own minimum height when that is taller.
    if (board) {
        const QRect b = board->frameGeometry();
        setGeometry(x(), b.top(), width(), std::max(b.height(), minimumSizeHint().height()));
    }
    fmShowBatter();
}

qint32 frmBat::currentRow() const
{
    return m_row;
}

void frmBat::fmShowBatter()
{
    // The grid's current cell follows the recap, as the board's line-up grids read and write there.
    if (m_row < m_grid.rows()) {
        m_grid.row = m_row;
    }
    m_grid.col = scoring::LINEUP_ID;
    // The id cell's leading number, rounded half to even. An id outside the 32-bit range is passed
    // as 0 rather than being cut short.
    const qint64 id = platform::roundHalfEven(platform::val(m_grid.textMatrix(m_row, scoring::LINEUP_ID)));
    m_grid.col = scoring::LINEUP_NAME;
    lblName->setText(m_grid.textMatrix(m_row, scoring::LINEUP_NAME));
    const bool fits = id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max();
    fmFillRecap(fits ? qint32(id) : 0);
}

void frmBat::fmFillRecap(qint32 playerId)
{
    // When atBatRecapLines gives nothing, the list keeps the lines it showed before instead of
    // being emptied.
    if (const auto lines = ingame::atBatRecapLines(m_plays, playerId)) {
        lstRecap->clear();
        lstRecap->addItems(*lines);
    }
}

void frmBat::cmdNext_Click()
{
    // Next stops at the last row, rows() - 1, so the grid is never read past its end.
    if (m_row < m_grid.rows() - 1) {
        ++m_row;
        fmShowBatter();
    }
}

void frmBat::cmdPrev_Click()
{
    // Row 0 is the header, so Prev stops at row 1.
    if (m_row > 1) {
        --m_row;
        fmShowBatter();
    }
}

void frmBat::cmdClose_Click()
{
    accept();
}
