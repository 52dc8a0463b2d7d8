/*
 * Edits the Play table one row at a time for support work. The constructor builds the boxes and
 * makes the lowest Play ID current. Go To picks a row either by its ID or as the first row of the
 * top box's game, and it sets the order that Next and Prev follow. Each move copies the row into
 * the boxes through fmFillRecord, and Save writes the nine boxes after ID back to that row.
 * m_current is the state every action shares, and 0 makes Next, Prev and Save do nothing. Save, a
 * typed statement and Unfinalize end by passing the loader to reloadBoardGame, while Print Game
 * lays out fmPlayLines page by page.
 */
#include "maintenance/ui/frmTechSupp.h"

#include <optional>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/ui/AppGlobUi.h"
#include "maintenance/BoardGameReload.h"
#include "maintenance/TypedStatements.h"
#include "maintenance/ui/frmQueryRun.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/HandEditWindows.h"
#include "statistics/StatCalc.h"

namespace {

const QString TITLE = QStringLiteral("Tech Support");

// The Play columns the boxes edit, in box order after ID; the whole-number ones are checked before
// they are written.
const char* const COLUMNS[]
    = {"GameID", "Codes", "Desc", "Num", "BaseFrom", "BaseTo", "Pos", "PlayerID", "BattingOrder"};
// Parallel to COLUMNS and to the boxes after ID: entry i decides whether boxes[i + 1] must parse
// as a whole number; the other columns are written as typed text.
const bool NUMERIC[] = {true, false, false, true, true, true, true, false, true};

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Auto-default is turned off so that pressing Enter in a box does not click one of the dialog's
// buttons.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A NULL column is shown, and printed, as an empty string.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

frmTechSupp::frmTechSupp(qint32 gameId, std::function<void(qint32)> loadGame, QWidget* parent)
    : QDialog(parent)
    , m_loadGame(std::move(loadGame))
{
    setObjectName(QStringLiteral("frmTechSupp"));
    setWindowTitle(TITLE);
    setModal(true);

    txtTopGameID = box(this, "txtTopGameID");
    txtTopID = box(this, "txtTopID");
    cmdGoTo = button(this, "cmdGoTo", "Go To");
    cmdPrintGame = button(this, "cmdPrintGame", "Print Game");
    auto* frame = new QGroupBox(QStringLiteral("Play Log Record"), this);
    txtID = box(frame, "txtID");
    txtID->setReadOnly(true);
    txtGameID = box(frame, "txtGameID");
    txtCodes = box(frame, "txtCodes");
    txtDescription = box(frame, "txtDescription");
    txtNumber = box(frame, "txtNumber");
    txtBaseFrom = box(frame, "txtBaseFrom");
    txtBaseTo = box(frame, "txtBaseTo");
    txtPosition = box(frame, "txtPosition");
    txtPlayerID = box(frame, "txtPlayerID");
    txtBattingOrder = box(frame, "txtBattingOrder");
    cmdPrev = button(this, "cmdPrev", "Prev");
    cmdNext = button(this, "cmdNext", "Next");
    cmdSave = button(this, "cmdSave", "Save");
    cmdUnfinalize = button(this, "cmdUnfinalize", "Unfinalize");
    Command1 = button(this, "Command1", "Close");
    txtQuery = new QTextEdit(this);
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    txtQuery->setAcceptRichText(false);
    txtQuery->setTabChangesFocus(true); // Tab goes on to Query, as in every box of the program
    cmdQuery = button(this, "cmdQuery", "Query");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("GameID"), this), 0, 0);
    grid->addWidget(txtTopGameID, 0, 1);
    grid->addWidget(cmdGoTo, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("ID"), this), 1, 0);
    grid->addWidget(txtTopID, 1, 1);
    grid->addWidget(cmdPrintGame, 1, 2);
    auto* fields = new QGridLayout(frame);
    const std::pair<const char*, QLineEdit*> left[] = {{"ID", txtID},
        {"GameID", txtGameID},
        {"Codes", txtCodes},
        {"Description", txtDescription},
        {"Number", txtNumber}};
    const std::pair<const char*, QLineEdit*> right[] = {{"Base From", txtBaseFrom},
        {"Base To", txtBaseTo},
        {"Position", txtPosition},
        {"PlayerID", txtPlayerID},
        {"BattingOrder", txtBattingOrder}};
    // Each pair takes two grid rows, label above box, with the left and right lists side by side.
    for (int i = 0; i < 5; ++i) {
        fields->addWidget(new QLabel(QString::fromLatin1(left[i].first), frame), 2 * i, 0);
        fields->addWidget(left[i].second, 2 * i + 1, 0);
        fields->addWidget(new QLabel(QString::fromLatin1(right[i].first), frame), 2 * i, 1);
        fields->addWidget(right[i].second, 2 * i + 1, 1);
    }
    grid->addWidget(frame, 2, 0, 1, 3);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdPrev, cmdNext, cmdSave, cmdUnfinalize}) {
        side->addWidget(b);
    }
    side->addSpacing(20);
    side->addWidget(Command1);
    side->addStretch(1);
    grid->addLayout(side, 0, 3, 3, 1);
    grid->addWidget(txtQuery, 3, 0, 1, 3);
    grid->addWidget(cmdQuery, 3, 3);

    // The default printer chooser; Print Game does nothing when this answers false or is left
    // empty.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(cmdGoTo, &QPushButton::clicked, this, &frmTechSupp::cmdGoTo_Click);
    connect(cmdNext, &QPushButton::clicked, this, [this] { step(true); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { step(false); });
    connect(cmdSave, &QPushButton::clicked, this, &frmTechSupp::cmdSave_Click);
    connect(cmdQuery, &QPushButton::clicked, this, &frmTechSupp::cmdQuery_Click);
    connect(cmdPrintGame, &QPushButton::clicked, this, &frmTechSupp::cmdPrintGame_Click);
    connect(cmdUnfinalize, &QPushButton::clicked, this, &frmTechSupp::cmdUnfinalize_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // A zero id leaves the top box empty, so Print Game and Unfinalize do nothing until an id is
    // typed.
    if (gameId != 0) {
        txtTopGameID->setText(QString::number(gameId));
    }
    // The table's first row is current, though not shown.
    try {
        // min(ID) is NULL on an empty table, which toLongLong turns into 0, leaving no current
        // row; m_order stays Table, so Next and Prev step by ID.
        m_current = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT min(ID) FROM Play")).toLongLong();
    } catch (const dao::Error& e) {
        // A failed lookup also leaves m_current at 0.
        error(QStringLiteral("Error encountered during GoTo process"), e.text());
    }
    platform::markHandEditWindow(this);
    adjustSize();
    APPGLOB::gmCenterForm(this);
}

qint32 frmTechSupp::topGameId() const
{
    // Anything outside 1 to 2147483647 becomes 0, which stands for no usable id; the upper bound
    // keeps the cast within qint32, and a fraction is truncated, so 12.7 gives 12.
    const double v = platform::val(txtTopGameID->text());
    return v >= 1 && v < 2147483648.0 ? qint32(v) : 0;
}

void frmTechSupp::error(const QString& phrase, const QString& detail)
{
    platform::msgBox(
        phrase + QStringLiteral("\r\n") + detail, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, TITLE);
}

std::array<QLineEdit*, 10> frmTechSupp::recordBoxes() const
{
    return {txtID,
        txtGameID,
        txtCodes,
        txtDescription,
        txtNumber,
        txtBaseFrom,
        txtBaseTo,
        txtPosition,
        txtPlayerID,
        txtBattingOrder};
}

void frmTechSupp::fmFillRecord()
{
    // When the ID no longer exists, queryRows gives an empty list and value(0) an empty row whose
    // value(i) are all null, so every box is cleared rather than keeping the old record.
    const QVariantList row = APPGLOB::gDatabase
                                 .queryRows(QStringLiteral("SELECT ID, GameID, Codes, \"Desc\", Num, BaseFrom, BaseTo, "
                                                           "Pos, PlayerID, BattingOrder FROM Play WHERE ID = ?"),
                                     {m_current})
                                 .value(0);
    const auto boxes = recordBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(text(row.value(int(i))));
    }
}

void frmTechSupp::cmdGoTo_Click()
{
    // A blank or zero ID box means a search by game; otherwise the ID alone decides and the game
    // box is ignored. Since the value is truncated, 0.5 also counts as zero.
    const double id = platform::val(txtTopID->text());
    try {
        QVariant found;
        if (qint64(id) == 0) {
            // The lowest ID of the game, which is the first row of the PlaysByGame order that Next
            // and Prev then follow.
            found = APPGLOB::gDatabase.queryValue(
                QStringLiteral("SELECT ID FROM Play WHERE GameID = ? ORDER BY GameID, ID LIMIT 1"), {topGameId()});
        } else {
            found = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT ID FROM Play WHERE ID = ?"), {qint64(id)});
        }
        if (found.isNull()) {
            // Nothing is current until the next Go To finds a row: Next and Prev do nothing.
            m_current = 0;
            platform::msgBox(QStringLiteral("No matching records found"),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                QStringLiteral("Tech Support GoTo"));
            return;
        }
        // The order changes only after a row was found, so a failed search keeps the old order
        // until the next successful Go To.
        m_order = qint64(id) == 0 ? Order::PlaysByGame : Order::PrimaryKey;
        m_current = found.toLongLong();
        fmFillRecord();
    } catch (const dao::Error& e) {
        error(QStringLiteral("Error encountered during GoTo process"), e.text());
    }
}

// Next and Prev stop at the last and the first row of the current order.
void frmTechSupp::step(bool forward)
{
    if (m_current == 0) {
        return;
    }
    try {
        QVariant found;
        // By game, the next row is the one after the current row's (GameID, ID) pair in that pair
        // order, so stepping crosses from a game's last play to the next game's first. Example:
        // with rows (5,40), (5,41) and (6,12), Next from 41 gives 12.
        if (m_order == Order::PlaysByGame) {
            // If the current row was deleted meanwhile, game is NULL, both comparisons are NULL in
            // SQL, nothing is found and the position stays where it is.
            const QVariant game
                = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT GameID FROM Play WHERE ID = ?"), {m_current});
            found = APPGLOB::gDatabase.queryValue(forward
                    ? QStringLiteral("SELECT ID FROM Play WHERE GameID > ?1 OR (GameID = ?1 AND ID > ?2) "
                                     "ORDER BY GameID, ID LIMIT 1")
                    : QStringLiteral("SELECT ID FROM Play WHERE GameID < ?1 OR (GameID = ?1 AND ID < ?2) "
                                     "ORDER BY GameID DESC, ID DESC LIMIT 1"),
                {game, m_current});
        } else {
            // Table and PrimaryKey both step by ID alone.
            found = APPGLOB::gDatabase.queryValue(forward
                    ? QStringLiteral("SELECT ID FROM Play WHERE ID > ? ORDER BY ID LIMIT 1")
                    : QStringLiteral("SELECT ID FROM Play WHERE ID < ? ORDER BY ID DESC LIMIT 1"),
                {m_current});
        }
        // At either end nothing is found and m_current stays; the boxes are still reloaded, which
        // throws away unsaved typing in them.
        if (!found.isNull()) {
            m_current = found.toLongLong();
        }
        fmFillRecord();
    } catch (const dao::Error& e) {
        error(QStringLiteral("Error encountered during GoTo process"), e.text());
    }
}

void frmTechSupp::cmdSave_Click()
{
    if (m_current == 0) {
        return;
    }
    const auto boxes = recordBoxes(); // the ID box first, which a save never writes
    try {
        QVariantList values;
        // Nine columns after ID: i indexes COLUMNS and NUMERIC, and i + 1 the box.
        for (int i = 0; i < 9; ++i) {
            const QString typed = boxes[size_t(i) + 1]->text();
            if (!NUMERIC[i]) {
                values << typed;
                continue;
            }
            bool ok = true;
            // Whole numbers are parsed after trimming: " 7 " is stored as 7, a blank box as NULL,
            // and "7.5" or "7a" stops the whole save before anything is written.
            const qint64 n = typed.trimmed().toLongLong(&ok);
            if (typed.trimmed().isEmpty()) {
                values << QVariant();
            } else if (!ok) {
                // Thrown so that it takes the save's error path below; the dialog stays on the row
                // with the typed text intact.
                throw dao::Error(13,
                    QStringLiteral("Type mismatch: \"%1\" is no whole number for %2.")
                        .arg(typed, QString::fromLatin1(COLUMNS[i])));
            } else {
                values << n;
            }
        }
        // The row's ID binds the WHERE as the tenth value.
        values << m_current;
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Play SET GameID = ?, Codes = ?, \"Desc\" = ?, Num = ?, "
                                                  "BaseFrom = ?, BaseTo = ?, Pos = ?, PlayerID = ?, BattingOrder = ? "
                                                  "WHERE ID = ?"),
            values);
    } catch (const dao::Error& e) {
        error(QStringLiteral("Error during Save"), e.text());
        return;
    }
    // Reached only after a successful UPDATE, so a failed save leaves the board as it was.
    maintenance::reloadBoardGame(m_loadGame);
}

// A query (rows to show, however it begins) is refused here; what a text stored before a statement
// failed is reloaded on the board all the same.
void frmTechSupp::cmdQuery_Click()
{
    // Blank or whitespace-only text runs nothing.
    const QString statement = txtQuery->toPlainText().trimmed();
    if (statement.isEmpty()) {
        return;
    }
    try {
        // The running dialog supplies keepRunning(), passed to runTypedStatements together with
        // the rule that a statement returning rows is refused.
        frmQueryRun running(this);
        maintenance::runTypedStatements(statement, maintenance::TypedRows::Refused, running.keepRunning());
    } catch (const maintenance::TypedError& e) {
        // Statements before the failing one may already have written data; the board is reloaded
        // only then, and the error is shown either way.
        if (e.stored().wrote) {
            maintenance::reloadBoardGame(m_loadGame);
        }
        error(QStringLiteral("Error executing query"), e.text());
        return;
    }
    platform::msgBox(
        QStringLiteral("Query executed normally"), platform::MsgButtons::Ok, platform::MsgIcon::Information, TITLE);
    maintenance::reloadBoardGame(m_loadGame);
}

QStringList frmTechSupp::fmPlayLines(qint32 gameId)
{
    // The heading names the ten columns in the SELECT's order, so each row line gives its values
    // in the same order; no padding is added, so the values are not aligned to the heading's
    // widths.
    QStringList lines {
        QStringLiteral(" id | gameid | codes | desc | num | basefrom | baseto | pos | playerid | battingorder |")};
    for (const QVariantList& row : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT ID, GameID, Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, PlayerID, BattingOrder "
                            "FROM Play WHERE GameID = ? ORDER BY ID"),
             {gameId})) {
        QString line;
        for (const QVariant& v : row) {
            // Every value, the last one included, is followed by " | ", so a row line ends with a
            // separator.
            line += text(v) + QStringLiteral(" | ");
        }
        lines << line;
    }
    return lines;
}

void frmTechSupp::cmdPrintGame_Click()
{
    // Only trailing spaces are removed; a box of spaces counts as empty and prints nothing, while
    // any other text goes through topGameId, which gives 0 for text that is no usable id.
    QString top = txtTopGameID->text();
    while (top.endsWith(u' ')) {
        top.chop(1);
    }
    if (top.isEmpty()) {
        return;
    }
    QPrinter printer;
    // The printer is chosen before the wait cursor is set, so a cancel needs no cursor restore.
    if (!choosePrinter || !choosePrinter(printer)) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Printed to a file, the printout is written by the rule of files for the user.
    std::optional<platform::UserFile> toFile;
    // A non-empty output file name means printing to a file, which goes through UserFile's
    // reserve, work path and commit steps instead of writing straight to the chosen name.
    if (!printer.outputFileName().isEmpty()) {
        toFile.emplace(printer.outputFileName());
    }
    try {
        if (toFile) {
            if (!toFile->reserve()) {
                throw dao::Error(SQLITE_PERM, toFile->errorString());
            }
            // Painting goes to the work path, and commit is called only after painter.end() has
            // finished the output.
            printer.setOutputFileName(toFile->workPath());
        }
        const QStringList lines = fmPlayLines(topGameId());
        QPainter painter;
        if (!painter.begin(&printer)) {
            // A painter that cannot start goes to the same error path as the file steps.
            throw dao::Error(482, QStringLiteral("The printer could not be started."));
        }
        painter.setFont(QFont(APPGLOB::gsReportFont, 10));
        // Positions are in device pixels, so the inch margins scale with the resolution: at 600
        // dpi the left margin is 60, the first line starts at 150, and a page ends 120 above its
        // height.
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        const double dpi = printer.resolution();
        const double x = 0.1 * dpi;
        const double lineHeight = painter.fontMetrics().lineSpacing();
        const double bottom = page.height() - 0.2 * dpi;
        double y = 0.25 * dpi;
        for (int i = 0; i < lines.size(); ++i) {
            // drawText takes the baseline, so the ascent is added to put the line's top at y.
            painter.drawText(QPointF(x, y + painter.fontMetrics().ascent()), lines.at(i));
            y += lineHeight;
            if (i == 0) {
                y += lineHeight; // an empty line after the heading
            }
            // A new page starts only when more lines remain, so a full last page does not add a
            // blank sheet.
            if (y > bottom && i + 1 < lines.size()) {
                printer.newPage();
                y = 0.25 * dpi;
            }
        }
        painter.end();
        if (toFile && !toFile->commit()) {
            throw dao::Error(SQLITE_IOERR, toFile->errorString());
        }
    } catch (const dao::Error& e) {
        // The wait cursor set above is restored on this path as well as after success.
        QApplication::restoreOverrideCursor();
        error(QStringLiteral("Error printing tech support play log"), e.text());
        return;
    }
    QApplication::restoreOverrideCursor();
}

// Only a finalized game is taken out of the season; the take-out and the game's reset to "In Prog"
// with no runs, hits or errors are one unit, which stops at the first failure.
void frmTechSupp::cmdUnfinalize_Click()
{
    // The game comes from the top box; a blank or unusable one does nothing.
    const qint32 game = topGameId();
    if (game == 0) {
        return;
    }
    const auto plain = [](const QString& message) {
        platform::msgBox(message);
    };
    try {
        const QVariant status
            = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {game});
        // A missing game gives a NULL status, which picks a different message from a game in
        // another state.
        if (status.toString() != frame::gameStatusText(frame::GameStatus::Final)) {
            platform::msgBox(status.isNull()
                    ? QStringLiteral("Game NOT updated successfully: there is no game %1.").arg(game)
                    : QStringLiteral("Only a finalized game can be unfinalized.  This game is \"%1\".")
                          .arg(status.toString()),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                TITLE);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The take-out and the reset both run inside this transaction and are committed together
        // by tx.commit() below.
        dao::Transaction tx(APPGLOB::gDatabase);
        if (!STATCALC::fmAccumulateStats(game, false, false)) {
            // The take-out has told the user why; nothing of the unit stays.
            QApplication::restoreOverrideCursor();
            plain(QStringLiteral("Stats NOT updated successfully"));
            return;
        }
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = ?, AR = 0, AH = 0, AE = 0, "
                                                  "HR = 0, HH = 0, HE = 0 WHERE ID = ?"),
            {frame::gameStatusText(frame::GameStatus::InProg), game});
        tx.commit();
        QApplication::restoreOverrideCursor();
    } catch (const dao::Error& e) {
        // setOverrideCursor stacks, so restoring until none is left clears the wait cursor whether
        // the throw came before or after it was set.
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
        error(QStringLiteral("Game NOT updated successfully"), e.text());
        return;
    }
    // Both messages and the reload follow only a committed unit.
    plain(QStringLiteral("Stats updated successfully"));
    plain(QStringLiteral("Game updated successfully"));
    maintenance::reloadBoardGame(m_loadGame);
}
