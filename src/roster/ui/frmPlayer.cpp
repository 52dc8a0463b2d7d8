/*
 * Runs the player dialog's edit cycle. The constructor loads either the team's players or one
 * player into m_players, and fmFillPlayerList mirrors them into lstPlayers row by row. Choosing a
 * row copies that record into the boxes and puts its id in lblID. Save validates the boxes, writes
 * them through fields(), then reloadList fetches the team again and clears the boxes. Delete,
 * Trade and View Stats act on the id in lblID and stop with a warning when it is empty. Any edit
 * enables Save, while loading or clearing the boxes resets it to bViewOnly.
 */
#include "roster/ui/frmPlayer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/LetterBoxValidator.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/ui/Beep.h"
#include "roster/LineUp.h"
#include "roster/ui/RosterUi.h"
#include "roster/ui/frmTrade.h"
#include "statistics/PlayerSeasonRows.h"
#include "statistics/ui/frmNewStat.h"

namespace {

using roster::ui::makeBox;
using roster::ui::makeButton;

// Shared title of the three "select a player first" warnings.
const QString NO_PLAYER_TITLE = QStringLiteral("No Player Selected");

// Shows text with an Ok button and an exclamation icon, used by every command that needs a
// displayed player.
void noPlayer(const QString& text)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, NO_PLAYER_TITLE);
}

} // namespace

// A nonzero viewPlayerId means view-only with just that player loaded, and zero loads every player
// of teamId.
frmPlayer::frmPlayer(qint32 teamId, qint64 viewPlayerId, QWidget* parent)
    : QDialog(parent)
    , m_teamId(teamId)
    , bViewOnly(viewPlayerId != 0)
{
    setObjectName(QStringLiteral("frmPlayer"));
    setWindowTitle(QStringLiteral("Player Information"));
    buildControls();
    // A zero team id leaves the hidden label empty rather than showing "0".
    lblTeamID->setText(teamId != 0 ? QString::number(teamId) : QString());
    // On a database error the message is shown and m_players stays empty, so the list is filled
    // with no rows and the dialog still opens.
    try {
        m_players = bViewOnly ? roster::onePlayer(viewPlayerId) : roster::teamPlayers(teamId);
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error filling player list"), e, QStringLiteral("Fill Player List"));
    }
    if (bViewOnly) {
        setWindowTitle(windowTitle() + QStringLiteral(" - VIEW ONLY"));
        // Without Close, Save Changes is the way out, and keyPressEvent lets Esc through only in
        // this mode.
        cmdCancel->hide();
    }
    // Clearing after the fill leaves no record in the boxes and resets Save, which the list fill
    // or earlier setup may have touched.
    fmFillPlayerList();
    fmClearFields();
    // Preselects the first row, but only when the load returned at least one.
    if (bViewOnly && lstPlayers->count() > 0) {
        lstPlayers->setCurrentRow(0);
    }
    // In view-only mode the button only closes the window, so it is always offered.
    cmdOK->setEnabled(bViewOnly);
}

// Every pointer the slots use is created here, before the constructor touches lblTeamID or the
// list, so this must run first.
void frmPlayer::buildControls()
{
    txtLName = makeBox(this, "txtLName", 30);
    txtFName = makeBox(this, "txtFName", 20);
    txtDesc = makeBox(this, "txtDesc", 30);
    txtNo = makeBox(this, "txtNo", 2);
    txtPosition = makeBox(this, "txtPosition", 5);
    txtBats = makeBox(this, "txtBats", 1);
    txtThrows = makeBox(this, "txtThrows", 1);
    txtGrade = makeBox(this, "txtGrade", 2);
    txtAge = makeBox(this, "txtAge", 2);
    txtGender = makeBox(this, "txtGender", 1);
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setTabChangesFocus(true);
    lstPlayers = new QListWidget(this);
    lstPlayers->setObjectName(QStringLiteral("lstPlayers"));
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("Save Changes"));
    cmdOK->setDefault(true);
    cmdNew = makeButton(this, "cmdNew", QStringLiteral("New"));
    cmdDelete = makeButton(this, "cmdDelete", QStringLiteral("Delete"));
    cmdTrade = makeButton(this, "cmdTrade", QStringLiteral("Trade"));
    cmdViewStats = makeButton(this, "cmdViewStats", QStringLiteral("View Stats"));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Close"));
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    // lblID is the selection state: the shown player's id, or empty for none or a new player, read
    // through shownId by save, delete, trade and stats.
    lblID->hide();
    lblTeamID = new QLabel(this);
    lblTeamID->setObjectName(QStringLiteral("lblTeamID"));
    lblTeamID->hide();
    lblRuvataID = new QLabel(this);
    lblRuvataID->setObjectName(QStringLiteral("lblRuvataID"));
    lblRuvataID->hide();

    for (QLineEdit* digits : {txtNo, txtAge, txtGrade}) {
        APPGLOB::gmDigitsOnly(digits);
    }
    // Each allowed set includes a space, so a box may hold a blank, and fmValidatePlayer later
    // replaces blank Bats, Throws and Gender with defaults.
    new APPGLOB::LetterBoxValidator(*txtBats, QStringLiteral("LRS "), QStringLiteral("Must enter L, R, S, or blank"));
    new APPGLOB::LetterBoxValidator(*txtThrows, QStringLiteral("LR "), QStringLiteral("Must enter L, R, or blank"));
    new APPGLOB::LetterBoxValidator(*txtGender, QStringLiteral("MF "), QStringLiteral("Must enter M, F, or blank"));

    auto* fieldsGrid = new QGridLayout;
    // Puts the caption in grid column col*2 and the box in col*2+1. For example, addField(2, 1,
    // "Grade:") puts the label at (2,2) and the box at (2,3). The buddy lets the label's mnemonic
    // move focus to the box.
    const auto addField = [this, fieldsGrid](int row, int col, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fieldsGrid->addWidget(label, row, col * 2);
        fieldsGrid->addWidget(box, row, col * 2 + 1);
    };
    addField(0, 0, QStringLiteral("Last Name:"), txtLName);
    addField(1, 0, QStringLiteral("First Name:"), txtFName);
    addField(2, 0, QStringLiteral("Description:"), txtDesc);
    addField(3, 0, QStringLiteral("Number:"), txtNo);
    addField(4, 0, QStringLiteral("Position:"), txtPosition);
    addField(0, 1, QStringLiteral("Bats:"), txtBats);
    addField(1, 1, QStringLiteral("Throws:"), txtThrows);
    addField(2, 1, QStringLiteral("Grade:"), txtGrade);
    addField(3, 1, QStringLiteral("Age:"), txtAge);
    addField(4, 1, QStringLiteral("Gender:"), txtGender);
    // The ruvata label spans the right-hand pair of columns, 2 and 3, under Gender, and the
    // comments box spans columns 1 to 3.
    fieldsGrid->addWidget(lblRuvataID, 5, 2, 1, 2);
    fieldsGrid->addWidget(new QLabel(QStringLiteral("Comments:"), this), 6, 0);
    fieldsGrid->addWidget(txtComments, 6, 1, 1, 3);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK, cmdNew, cmdDelete, cmdTrade, cmdViewStats, cmdCancel}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(fieldsGrid, 3);
    top->addWidget(lstPlayers, 2);
    top->addLayout(buttons);

    // Tab runs down the left column, then the right, then comments, list and buttons, separate
    // from the grid's visual order.
    roster::ui::setTabChain({txtLName,
        txtFName,
        txtDesc,
        txtNo,
        txtPosition,
        txtBats,
        txtThrows,
        txtGrade,
        txtAge,
        txtGender,
        txtComments,
        lstPlayers,
        cmdOK,
        cmdNew,
        cmdDelete,
        cmdTrade,
        cmdViewStats,
        cmdCancel});

    // textChanged also fires for programmatic setText and clear, which is why lstPlayers_Click and
    // fmClearFields reset cmdOK after filling the boxes.
    for (QLineEdit* box :
        {txtLName, txtFName, txtDesc, txtNo, txtPosition, txtBats, txtThrows, txtGrade, txtAge, txtGender}) {
        connect(box, &QLineEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    }
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    // Choosing a list row loads that player's record into the boxes.
    roster::ui::onChoice(lstPlayers, [this] { lstPlayers_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmPlayer::cmdOK_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmPlayer::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPlayer::cmdDelete_Click);
    connect(cmdTrade, &QPushButton::clicked, this, &frmPlayer::cmdTrade_Click);
    connect(cmdViewStats, &QPushButton::clicked, this, &frmPlayer::cmdViewStats_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPlayer::cmdCancel_Click);
}

bool frmPlayer::playerSaved() const
{
    return bPlayerSaved;
}

bool frmPlayer::viewOnly() const
{
    return bViewOnly;
}

qint64 frmPlayer::shownId() const
{
    // Empty text gives 0, so 0 is the id of a new, unsaved player in fields() and the
    // duplicate-number test.
    return lblID->text().toLongLong();
}

void frmPlayer::fmFillPlayerList()
{
    QStringList names;
    for (const auto& p : m_players) {
        names << p.wholeName;
    }
    // The list is built in m_players order, so list row i is m_players[i], which lstPlayers_Click
    // relies on.
    roster::ui::refill(lstPlayers, names);
}

void frmPlayer::fmClearFields()
{
    lblID->clear();
    for (QLineEdit* box :
        {txtLName, txtFName, txtDesc, txtNo, txtPosition, txtBats, txtThrows, txtGrade, txtAge, txtGender}) {
        box->clear();
    }
    txtComments->clear();
    // Hidden until a chosen row passes its ruvata id to showRuvataId.
    lblRuvataID->hide();
    cmdOK->setEnabled(bViewOnly);
}

void frmPlayer::lstPlayers_Click()
{
    const int row = lstPlayers->currentRow();
    // Skips no selection (-1) and any row past the end of m_players, so the boxes keep their text.
    if (row < 0 || row >= int(m_players.size())) {
        return;
    }
    const roster::PlayerRecord& p = m_players[size_t(row)];
    lblID->setText(QString::number(p.id));
    txtLName->setText(p.lastName);
    txtFName->setText(p.firstName);
    txtDesc->setText(p.desc);
    txtNo->setText(p.num);
    txtPosition->setText(p.position);
    txtBats->setText(p.bats);
    txtThrows->setText(p.throws);
    txtGrade->setText(p.grade);
    txtAge->setText(p.age);
    txtGender->setText(p.sex);
    txtComments->setPlainText(p.comments);
    roster::ui::showRuvataId(lblRuvataID, p.ruvataId);
    // Filling the boxes fired textChanged and enabled Save, so it is reset here and an untouched
    // record cannot be resaved.
    cmdOK->setEnabled(bViewOnly);
}

roster::PlayerRecord frmPlayer::fields() const
{
    roster::PlayerRecord p;
    // Zero when lblID is empty, which is how a new player reaches savePlayer.
    p.id = shownId();
    p.lastName = txtLName->text();
    p.firstName = txtFName->text();
    p.desc = txtDesc->text();
    // Only the number is right-trimmed, the same way the duplicate check trims it.
    p.num = roster::trimmedRight(txtNo->text());
    p.position = txtPosition->text();
    p.bats = txtBats->text();
    p.throws = txtThrows->text();
    p.grade = txtGrade->text();
    p.age = txtAge->text();
    p.sex = txtGender->text();
    p.comments = txtComments->toPlainText();
    return p;
}

void frmPlayer::cmdNew_Click()
{
    // Emptying lblID makes the next save carry id 0 instead of the previously shown player's id.
    fmClearFields();
}

void frmPlayer::cmdOK_Click()
{
    // View-only closes without validating or writing anything.
    if (bViewOnly) {
        accept();
        return;
    }
    if (!fmValidatePlayer() || !fmSavePlayer()) {
        return;
    }
    // Reached only after a successful save. A failed validation or save leaves the typed fields in
    // place.
    reloadList();
}

bool frmPlayer::fmValidatePlayer()
{
    using roster::trimmedRight;
    // Blank or space-only Bats and Throws become R and Gender becomes M. This happens before the
    // required checks, so the defaults appear in the boxes even when a later check fails.
    for (auto [box, fallback] : {std::pair {txtBats, "R"}, std::pair {txtThrows, "R"}, std::pair {txtGender, "M"}}) {
        if (trimmedRight(box->text()).isEmpty()) {
            box->setText(QLatin1String(fallback));
        }
    }
    // Checks run in order: number, last name, then the duplicate number. The first failure focuses
    // its box and stops.
    const QString num = trimmedRight(txtNo->text());
    if (num.isEmpty()) {
        platform::msgBox(QStringLiteral("Player Number Required!"));
        txtNo->setFocus();
        return false;
    }
    const QString last = trimmedRight(txtLName->text());
    if (last.isEmpty()) {
        platform::msgBox(QStringLiteral("Player Last Name Required!"));
        txtLName->setFocus();
        return false;
    }
    try {
        // A nonzero wearer other than the shown player blocks the save. Editing player 12 who
        // wears "7" finds wearer 12 and passes, while a new player (id 0) asking for "7" is
        // refused.
        const qint64 wearer = roster::playerWearing(m_teamId, num);
        if (wearer != 0 && wearer != shownId()) {
            platform::msgBox(QStringLiteral("Number already in use!"));
            txtNo->setFocus();
            return false;
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error adding new player"),
            e,
            QStringLiteral("Add Player"),
            platform::MsgIcon::Exclamation,
            QStringLiteral("\n\r"));
        return false;
    }
    // Advisory only: the all-capitals warning never stops the save. A name with no letters also
    // equals its upper case and triggers it.
    if (txtLName->text() == txtLName->text().toUpper()) {
        platform::beep();
        platform::msgBox(QStringLiteral("It is recommended that the player's name NOT be all capital letters"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Information,
            QStringLiteral("Add Team"));
    }
    return true;
}

// Writes the fields; on a failure they stay as typed for another try.
bool frmPlayer::fmSavePlayer()
{
    if (!roster::ui::tryChange([this] { roster::savePlayer(m_teamId, fields()); },
            QStringLiteral("Error adding new player"),
            QStringLiteral("Add Player"),
            platform::MsgIcon::Exclamation,
            QStringLiteral("\n\r"))) {
        return false;
    }
    // Stays true for the dialog's life once any save succeeds, so the opener refreshes even if
    // later saves fail.
    bPlayerSaved = true;
    return true;
}

void frmPlayer::reloadList()
{
    try {
        // On failure the vector is emptied so the refilled list and m_players still match row for
        // row.
        m_players = roster::teamPlayers(m_teamId);
    } catch (const dao::Error& e) {
        m_players.clear();
        roster::ui::showDbError(QStringLiteral("Error filling player list"), e, QStringLiteral("Fill Player List"));
    }
    fmClearFields();
    fmFillPlayerList();
    txtLName->setFocus();
}

void frmPlayer::cmdDelete_Click()
{
    // Empty after New, after a reload or before any row is chosen.
    if (lblID->text().isEmpty()) {
        noPlayer(QStringLiteral("Selet a player before trying to delete."));
        return;
    }
    if (!roster::ui::askYes(QStringLiteral("Delete This Player?"), QStringLiteral("Delete Player"))) {
        return;
    }
    // Reloads only when the delete succeeded, so the list never drops a player that is still
    // stored.
    if (roster::ui::tryChange([this] { roster::deletePlayer(shownId()); },
            QStringLiteral("Error deleting player"),
            QStringLiteral("Delete Player"))) {
        reloadList();
    }
}

void frmPlayer::cmdTrade_Click()
{
    if (lblID->text().isEmpty()) {
        noPlayer(QStringLiteral("Selet a player before trying to trade."));
        return;
    }
    // The trade dialog lives only in this block. chosenTeamId is empty when no team was chosen
    // there.
    std::optional<qint32> newTeam;
    {
        frmTrade trade(txtLName->text() + QStringLiteral(", ") + txtFName->text(), m_teamId, this);
        trade.exec();
        newTeam = trade.chosenTeamId();
    }
    // The confirmation is asked before newTeam is tested, so it also appears when no team was
    // chosen. Either No or no team ends here.
    if (!roster::ui::askYes(
            QStringLiteral("This player is about to be traded?\r\nContinue?"), QStringLiteral("Trade Player"))
        || !newTeam) {
        return;
    }
    if (roster::ui::tryChange([this, &newTeam] { roster::tradePlayer(shownId(), *newTeam); },
            QStringLiteral("Error while trying to trade player"),
            QStringLiteral("Trade Player"),
            platform::MsgIcon::Critical)) {
        reloadList();
    }
}

void frmPlayer::cmdViewStats_Click()
{
    if (lblID->text().isEmpty()) {
        noPlayer(QStringLiteral("Selet a player before trying to view statistics."));
        return;
    }
    // The title is taken from the boxes, so it shows the name as currently typed.
    frmNewStat view(statistics::playerSeasonStatement(shownId()),
        QStringLiteral(" Player/Season Stats - ") + txtLName->text() + QStringLiteral(", ") + txtFName->text(),
        QStringLiteral("No:StatsYTD"),
        this);
    view.exec();
}

void frmPlayer::cmdCancel_Click()
{
    // Closes with the reject result, and playerSaved() still reports any save made before.
    reject();
}

void frmPlayer::keyPressEvent(QKeyEvent* event)
{
    // Esc closes only the view-only window, where "Close" is the cancel button.
    if (event->key() == Qt::Key_Escape && !bViewOnly) {
        // Accepting the event stops QDialog from treating Esc as reject, so an editing session is
        // not closed by the key.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
