/*
 * Builds the support browser: a table list, a grid backed by BrowserModel and a statement box,
 * placed from fixed twip positions converted to pixels. Choosing a table asks the model to show
 * it. Issue Query either hands a SELECT to the model or runs the text through
 * maintenance::runTypedStatements, each under a frmQueryRun window whose keepRunning answer lets
 * the user stop it. A stored grid edit, a text that is not a SELECT, a SELECT text whose later
 * statements wrote, and a failure after a write each call reloadBoardGame with the board's loader.
 * resizeEvent keeps the right-hand controls anchored and stretches the grid and statement box.
 */
#include "maintenance/ui/frmBrowser.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "maintenance/BoardGameReload.h"
#include "maintenance/TypedStatements.h"
#include "maintenance/ui/BrowserModel.h"
#include "maintenance/ui/frmQueryRun.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/HandEditWindows.h"

namespace {

// Positions are given in twips, 15 to a pixel: px(480) is 32 pixels, and integer division drops
// the rest, so px(50) is 3.
constexpr int TWIPS_PER_PIXEL = 15;

int px(int twips)
{
    return twips / TWIPS_PER_PIXEL;
}

} // namespace

frmBrowser::frmBrowser(std::function<void(qint32)> loadGame, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_loadGame(std::move(loadGame))
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Tech Support File Browser"));
    Label1 = new QLabel(QStringLiteral("Table"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTables = new QComboBox(this);
    cboTables->setObjectName(QStringLiteral("cboTables"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_rows = new BrowserModel(this);
    DBGrid1->setModel(m_rows);
    // Every row is one line high: the grid never measures rows it does not show.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    txtQuery = new QTextEdit(this);
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    txtQuery->setAcceptRichText(false);
    txtQuery->setTabChangesFocus(true); // Tab goes on to Issue Query, as in every box of the program
    cmdQuery = new QPushButton(QStringLiteral("Issue Query"), this);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));

    // The design sizes, widened where this font needs more for the caption to read whole.
    const auto atLeastHint = [](QWidget* w, int width, int height) {
        return QSize(std::max(width, w->sizeHint().width()), std::max(height, w->sizeHint().height()));
    };
    Label1->setGeometry(QRect(QPoint(px(120), px(150)), atLeastHint(Label1, px(405), px(195))));
    cboTables->setGeometry(px(840), px(120), px(4455), px(315));
    cmdClose->setGeometry(px(5520), px(50), px(1095), px(375));
    // The caption takes a fixed 18 pixels and the grid starts right beneath it, 18 pixels shorter,
    // so the pair fills the design's grid area.
    lblCaption->setGeometry(px(135), px(480), px(6495), 18);
    DBGrid1->setGeometry(px(135), px(480) + 18, px(6495), px(4110) - 18);
    txtQuery->setGeometry(px(120), px(4680), px(5655), px(735));
    cmdQuery->setGeometry(QRect(QPoint(px(5880), px(4680)), atLeastHint(cmdQuery, px(700), px(735))));
    resize(px(6690), px(5505));
    // The window deletes itself on close, so an opener must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::markHandEditWindow(this);

    // activated fires only on a user choice, even of the table already shown, which reloads it;
    // setCurrentIndex below does not fire it.
    connect(cboTables, &QComboBox::activated, this, [this] { cboTables_Click(); });
    connect(cmdQuery, &QPushButton::clicked, this, &frmBrowser::cmdQuery_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_rows, &BrowserModel::stored, this, [this] { maintenance::reloadBoardGame(m_loadGame); });

    APPGLOB::gmCenterForm(this);
    fmLoadTableList();
    // No table is chosen at start, so nothing is loaded until the user picks one.
    cboTables->setCurrentIndex(-1);
}

void frmBrowser::fmLoadTableList()
{
    cboTables->clear();
    QStringList names;
    try {
        for (const QVariantList& row : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))) {
            names << row.value(0).toString();
        }
    } catch (const dao::Error& e) {
        // A failed read still leaves sqlite_master in the list, so the window opens with something
        // to browse.
        platform::msgBox(QStringLiteral("Error #%1 Opening Table\r\n").arg(e.number()) + e.description());
    }
    // sqlite_master does not list itself, so it is added here; the two passes then put names
    // without the "sqlite_" prefix first, e.g. Leagues, Teams, sqlite_sequence, sqlite_master.
    names << QStringLiteral("sqlite_master");
    const auto own = [](const QString& name) {
        return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    };
    for (const QString& name : names) {
        if (!own(name)) {
            cboTables->addItem(name);
        }
    }
    for (const QString& name : names) {
        if (own(name)) {
            cboTables->addItem(name);
        }
    }
}

void frmBrowser::cboTables_Click()
{
    const QString table = cboTables->currentText();
    // Empty when no table is chosen.
    if (table.isEmpty()) {
        return;
    }
    try {
        m_rows->showTable(table);
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Opening Table\r\n").arg(e.number()) + e.description());
        // The caption keeps its old text when the table cannot be shown.
        return;
    }
    // records() is read after showTable, giving e.g. "Teams : 24 Records ".
    lblCaption->setText(
        table + QStringLiteral(" : ") + QString::number(m_rows->records()) + QStringLiteral(" Records "));
}

// Whatever a text stored is shown: the board reloads its game and the caption counts the rows
// changed, also when a later statement of the text fails.
void frmBrowser::cmdQuery_Click()
{
    const QString text = txtQuery->toPlainText();
    const auto showAffected = [this](const maintenance::TypedResult& result) {
        lblCaption->setText(cboTables->currentText() + QStringLiteral(" : ") + QString::number(m_rows->records())
            + QStringLiteral(" Records : ") + QString::number(result.changes) + QStringLiteral(" records affected."));
    };
    try {
        // Only a text whose first word, after leading blanks and in any case, starts with SELECT
        // goes to the grid; anything else is run with its rows dropped.
        if (text.trimmed().toUpper().startsWith(QStringLiteral("SELECT"))) {
            maintenance::TypedResult result;
            {
                frmQueryRun running(this);
                // frmQueryRun lives only in this block, so its window closes before the caption is
                // set; keepRunning lets the user stop the text midway.
                result = m_rows->showQuery(text, running.keepRunning());
            }
            // The caption leads with the row count and ends with the text itself, noting
            // TYPED_ROWS_KEPT when rows were left unread.
            lblCaption->setText(QString::number(m_rows->records())
                + (result.rowsLeft ? QStringLiteral(" Records (the first %1; more were left unread) ")
                                         .arg(maintenance::TYPED_ROWS_KEPT)
                                   : QStringLiteral(" Records "))
                + text);
            if (result.wrote) {
                maintenance::reloadBoardGame(m_loadGame); // statements after the select changed the data
            }
        } else {
            if (text.trimmed().isEmpty()) {
                // A blank text is turned into an error so it takes the same message path as a
                // failing statement.
                throw dao::Error(1, QStringLiteral("There is no statement to run."));
            }
            maintenance::TypedResult result;
            {
                frmQueryRun running(this);
                result = maintenance::runTypedStatements(text, maintenance::TypedRows::Dropped, running.keepRunning());
            }
            showAffected(result);
            // Reloaded after every text that is not a SELECT, whether or not it changed rows.
            maintenance::reloadBoardGame(m_loadGame);
        }
    } catch (const dao::Error& e) {
        // Only a TypedError carries what ran before the failure; when that part wrote, the caption
        // and the board are brought up to date before the error is shown.
        const auto* typed = dynamic_cast<const maintenance::TypedError*>(&e);
        if (typed && typed->stored().wrote) {
            showAffected(typed->stored());
            maintenance::reloadBoardGame(m_loadGame);
        }
        platform::msgBox(QStringLiteral("Error #%1 Executing Query\r\n").arg(e.number()) + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::None,
            QStringLiteral("Error Executing Query"));
    }
}

// The grid and the statement box follow the window's size; nothing shrinks below 10 twips.
void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sizes go back to twips so the design's 5- and 10-twip margins apply; at() turns twips into
    // pixels with a floor of 10 twips.
    const qint64 w = qint64(width()) * TWIPS_PER_PIXEL;
    const qint64 h = qint64(height()) * TWIPS_PER_PIXEL;
    const auto at = [](qint64 twips) {
        return int(std::max<qint64>(twips, 10) / TWIPS_PER_PIXEL);
    };
    const auto tw = [](int pixels) {
        return qint64(pixels) * TWIPS_PER_PIXEL;
    };
    // Order matters: cmdClose moves first because cboTables is sized up to its new x, and the
    // statement row moves before the grid, whose height runs to txtQuery's new y. Example: 600 px
    // is 9000 twips; cmdClose is 73 px, 1095 twips, so its x is (9000 - 1095 - 5) / 15 = 526.
    cmdClose->move(at(w - tw(cmdClose->width()) - 5), cmdClose->y());
    cboTables->resize(at(tw(cmdClose->x()) - tw(cboTables->x()) - 5), cboTables->height());
    // The grid keeps the same margin on the right as its left x: at 9 px and 600 px wide, (9000 -
    // 270) / 15 gives 582.
    const int gridWidth = at(w - 2 * tw(DBGrid1->x()));
    lblCaption->resize(gridWidth, lblCaption->height());
    txtQuery->resize(at(w - tw(txtQuery->x()) - tw(cmdQuery->width()) - 5), txtQuery->height());
    cmdQuery->move(at(w - tw(cmdQuery->width()) - 5), cmdQuery->y());
    txtQuery->move(txtQuery->x(), at(h - tw(txtQuery->height()) - 10));
    cmdQuery->move(cmdQuery->x(), at(h - tw(cmdQuery->height()) - 10));
    DBGrid1->resize(gridWidth, at(tw(txtQuery->y()) - tw(DBGrid1->y()) - 5));
}
