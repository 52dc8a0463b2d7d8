/*
 * Builds and runs the picker that adds found games to one event. The event's key travels as the
 * text of the hidden lblID. Find turns the date boxes into day serials, fetches the matching games
 * and fills the grid. It keeps their ids in m_gameIds in the same order, so grid row i + 1 maps to
 * entry i. Select and All read those ids and write EventGame rows at once, setting m_changes for
 * the opener.
 */
#include "games/ui/frmEventGm.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/TextUtil.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "games/Events.h"
#include "games/JulDate.h"
#include "games/ui/EventGrid.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Grid.h"
#include "roster/ui/RosterUi.h"

namespace {

using roster::ui::makeButton;

const QString ADD_TITLE = QStringLiteral("Add Games to Events");

} // namespace

frmEventGm::frmEventGm(qint32 eventId, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEventGm"));
    setWindowTitle(QStringLiteral("Add Games to Events"));
    // The controls must exist before lblID and the grid are touched below.
    buildControls();
    lblID->setText(QString::number(eventId));
    // The grid starts at its cleared size; its header and widths wait for the first show.
    games::ui::clearGameGrid(grdGames);
    fmFillTeams();
}

void frmEventGm::buildControls()
{
    cboTeam = new QComboBox(this);
    cboTeam->setObjectName(QStringLiteral("cboTeam"));
    txtFrom = roster::ui::makeBox(this, "txtFrom", 10);
    txtTo = roster::ui::makeBox(this, "txtTo", 10);
    cmdFind = makeButton(this, "cmdFind", QStringLiteral("&Find"));
    // Enter in a date box runs Find.
    cmdFind->setDefault(true);
    grdGames = new platform::Grid(this);
    grdGames->setObjectName(QStringLiteral("grdGames"));
    grdGames->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSelect = makeButton(this, "cmdSelect", QStringLiteral("&Select"));
    cmdSelAll = makeButton(this, "cmdSelAll", QStringLiteral("&All"));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"));
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    // Never shown: it only carries the event's key for Select and All.
    lblID->hide();

    auto* search = new QGroupBox(QStringLiteral("Search Parameters"), this);
    auto* fields = new QGridLayout(search);
    const auto addRow = [this, fields](int row, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("Team:"), cboTeam);
    addRow(1, QStringLiteral("From Date:"), txtFrom);
    addRow(2, QStringLiteral("To Date:"), txtTo);
    fields->addWidget(cmdFind, 3, 1, Qt::AlignRight);

    auto* found = new QGroupBox(QStringLiteral("Games"), this);
    auto* list = new QVBoxLayout(found);
    list->addWidget(grdGames, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdSelAll);
    list->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    top->addWidget(search);
    top->addWidget(found, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    top->addLayout(bottom);
    resize(520, 460);

    roster::ui::setTabChain({cboTeam, txtFrom, txtTo, cmdFind, grdGames, cmdSelect, cmdSelAll, cmdClose});

    connect(cmdFind, &QPushButton::clicked, this, &frmEventGm::cmdFind_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmEventGm::cmdSelect_Click);
    connect(cmdSelAll, &QPushButton::clicked, this, &frmEventGm::cmdSelAll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEventGm::cmdClose_Click);
    // A double click on a row adds that row's game, as Select does.
    connect(grdGames, &QAbstractItemView::doubleClicked, this, &frmEventGm::cmdSelect_Click);
}

void frmEventGm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // setUpGameGrid needs the grid's real width, so it waits for the first show; later shows skip
    // it.
    if (!m_laidOut) {
        m_laidOut = true;
        games::ui::setUpGameGrid(grdGames);
        APPGLOB::gmCenterForm(this);
    }
}

bool frmEventGm::changesMade() const
{
    return m_changes;
}

qint32 frmEventGm::gameInRow(int row) const
{
    // Row 0 is the header, so row 3 maps to m_gameIds[2]; the blank rows after the last game give
    // 0.
    return row >= 1 && row <= int(m_gameIds.size()) ? m_gameIds[size_t(row - 1)] : 0;
}

void frmEventGm::fmFillTeams()
{
    // The blank first entry, with data 0, means any team; fmFindGames treats index 0 that way.
    cboTeam->addItem(QStringLiteral(" "), 0);
    try {
        for (const auto& t : games::teamChoices()) {
            cboTeam->addItem(t.name, t.id);
        }
    } catch (const dao::Error& e) {
        // On a failure the list keeps the blank entry and any teams added before it.
        roster::ui::showDbError(QStringLiteral("Error filling list of teams"), e, ADD_TITLE);
    }
    cboTeam->setCurrentIndex(0);
}

bool frmEventGm::dayOf(QLineEdit* box, qint32& day)
{
    // Set first, so both a blank box and a refused one leave 0.
    day = 0;
    if (box->text().trimmed().isEmpty()) {
        return true;
    }
    // A two-digit year is completed as everywhere else; the box shows the date as read.
    const auto fixed = APPGLOB::gmFixDateYear(box->text().trimmed());
    // No completed text gives an invalid QDate, which is refused the same as an unreadable one.
    const QDate date = fixed ? QDate::fromString(*fixed, QStringLiteral("M/d/yyyy")) : QDate();
    if (!date.isValid()) {
        platform::beep();
        platform::msgBox(QStringLiteral("Invalid Date"));
        box->setFocus();
        return false;
    }
    box->setText(*fixed);
    day = games::julDate(date);
    return true;
}

void frmEventGm::cmdFind_Click()
{
    fmFindGames();
}

void frmEventGm::fmFindGames()
{
    // Ids and grid are cleared before the dates are checked, so a refused date leaves an empty
    // list on which Select finds no game.
    m_gameIds.clear();
    games::ui::clearGameGrid(grdGames);
    games::GameSearch search;
    // A bad From date stops here without checking To.
    if (!dayOf(txtFrom, search.fromDay) || !dayOf(txtTo, search.toDay)) {
        return;
    }
    search.teamId = cboTeam->currentIndex() > 0 ? qint32(cboTeam->currentData().toLongLong()) : 0;
    try {
        APPGLOB::BusyPointer busy;
        // The pointer stays busy until the try block ends.
        const auto lines = games::findFinalGames(search);
        games::ui::fillGameGrid(grdGames, lines);
        for (const auto& g : lines) {
            m_gameIds.push_back(g.gameId);
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error Filling Games Grid"), e, QStringLiteral("Fill Grid"));
    }
}

void frmEventGm::cmdSelect_Click()
{
    const qint32 gameId = gameInRow(grdGames->row());
    if (gameId == 0) {
        return;
    }
    try {
        // false means the pair was already stored; nothing changed, so m_changes stays as it was.
        if (!games::addEventGame(lblID->text().toInt(), gameId)) {
            platform::msgBox(QStringLiteral("This game is already included in the event"),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                ADD_TITLE);
            return;
        }
        m_changes = true;
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error adding selected game to the event"), e, ADD_TITLE);
    }
}

void frmEventGm::cmdSelAll_Click()
{
    games::AddedGames result;
    try {
        APPGLOB::BusyPointer busy;
        // Every game listed by the last Find is passed; after a refused date that list is empty.
        result = games::addEventGames(lblID->text().toInt(), m_gameIds);
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error adding all games to event"), e, ADD_TITLE);
        return;
    }
    // With 5 added and 2 already there, the message reads "5 Games Added to This Event!" and, on
    // the next line, "(2 already were there )".
    QString text = QString::number(result.added) + QStringLiteral(" Games Added to This Event!");
    if (result.already > 0) {
        text += QStringLiteral("\r\n(") + QString::number(result.already) + QStringLiteral(" already were there )");
    }
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::None, QStringLiteral("Games Added"));
    // Set after any successful run, even one that added nothing, so the opener reloads its grid.
    m_changes = true;
}

void frmEventGm::cmdClose_Click()
{
    close();
}
