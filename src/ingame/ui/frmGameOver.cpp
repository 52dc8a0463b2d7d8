/*
 * Collects the end-of-game decisions for one game. Writing an id into the hidden txtGameID loads
 * the game's runs, hits, errors, date, teams and comments. It then decides the winner from the
 * runs boxes and fills the pitcher lists for that result. Each list and check box handler keeps
 * its public field current, and decisions() gathers those fields with the counts and list entries.
 * Finalize or Cancel writes "OK" or "Cancel" into the hidden txtReturn for the caller to read
 * after exec. Selections made under one result are kept per outcome and come back when a runs
 * correction returns to it.
 */
#include "ingame/ui/frmGameOver.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "frame/AppGlob.h"
#include "frame/TextUtil.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "roster/GamePitchers.h"

namespace {

const QString TITLE = QStringLiteral("Game Final Stats");

// The number a box starts with, 0 when it starts with none.
qint32 leadingNumber(const QString& text)
{
    const qint64 n = platform::roundHalfEven(platform::val(text));
    // Clamped to the 16-bit range, as decisions() narrows every count to qint16. Rounding is half
    // to even: "2.5" gives 2, "3.5" gives 4.
    return qint32(std::clamp<qint64>(n, -32768, 32767));
}

QString countText(const QVariant& v)
{
    // A null column shows as an empty box, not as 0.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The stored date in the short form shown to the user, then the stored time text.
QString dateTimeText(const QVariant& whenPlayed, const QVariant& time)
{
    // The WhenPlayed text is trimmed before shortDate. The time text follows after one space as it
    // is, so a null time leaves only the trailing space.
    return APPGLOB::shortDate(whenPlayed.toString().trimmed()) + u' ' + time.toString();
}

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setReadOnly(readOnly);
    return box;
}

QLineEdit* makeCount(QWidget* parent, const char* name)
{
    // A count box takes at most two typed characters, centred in a narrow box.
    QLineEdit* box = makeBox(parent, name, 2, false);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(40);
    return box;
}

QComboBox* makeList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setMinimumWidth(180);
    return list;
}

qint32 selectedId(const QComboBox* list)
{
    const QVariant v = list->currentData();
    // No selection (index -1) gives an invalid value and so 0, the same id the None entries carry.
    return v.isValid() ? qint32(v.toLongLong()) : 0;
}

QList<qint32> entryIds(const QComboBox* list)
{
    // Every entry's id in list order, the None entry's 0 included.
    QList<qint32> ids;
    for (int i = 0; i < list->count(); ++i) {
        ids << qint32(list->itemData(i).toLongLong());
    }
    return ids;
}

} // namespace

frmGameOver::frmGameOver(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGameOver"));
    setWindowTitle(TITLE);
    setModal(true);

    // The hidden boxes carry the exchange with the caller: txtGameID takes the game id, txtReturn
    // gives back the answer, and txtID holds the loaded game's id.
    txtGameID = makeBox(this, "txtGameID", 32767, false);
    txtGameID->hide();
    txtReturn = makeBox(this, "txtReturn", 32767, false);
    txtReturn->hide();
    txtID = makeBox(this, "txtID", 32767, false);
    txtID->hide();
    lblNo = new QLabel(QStringLiteral("No"), this);
    lblNo->setObjectName(QStringLiteral("lblNo"));
    lblNo->hide();

    txtDateTime = makeBox(this, "txtDateTime", 20, true);
    txtAwayTeam = makeBox(this, "txtAwayTeam", 30, true);
    txtHomeTeam = makeBox(this, "txtHomeTeam", 30, true);
    txtAwayRuns = makeCount(this, "txtAwayRuns");
    txtAH = makeCount(this, "txtAH");
    txtAE = makeCount(this, "txtAE");
    txtHomeRuns = makeCount(this, "txtHomeRuns");
    txtHH = makeCount(this, "txtHH");
    txtHE = makeCount(this, "txtHE");
    cboWinner = makeList(this, "cboWinner");
    cboLoser = makeList(this, "cboLoser");
    cboSave = makeList(this, "cboSave");
    chkCompleteWin = new QCheckBox(QStringLiteral("Complete Game"), this);
    chkCompleteWin->setObjectName(QStringLiteral("chkCompleteWin"));
    chkCompleteLoss = new QCheckBox(QStringLiteral("Complete Game"), this);
    chkCompleteLoss->setObjectName(QStringLiteral("chkCompleteLoss"));
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->setTabChangesFocus(true); // Tab goes on to the buttons; Enter starts a new line
    cmdSave = new QPushButton(QStringLiteral("&Finalize"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Finalizing is for the button alone: Enter in a box must not end the game, so neither button is
    // the dialog's default, not even the one with the focus.
    cmdSave->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("Date/Time"), txtDateTime), 0, 0);
    grid->addWidget(txtDateTime, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("R"), this), 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("H"), this), 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("E"), this), 1, 4, Qt::AlignCenter);
    grid->addWidget(label(QStringLiteral("Away Team"), txtAwayTeam), 2, 0);
    grid->addWidget(txtAwayTeam, 2, 1);
    grid->addWidget(txtAwayRuns, 2, 2);
    grid->addWidget(txtAH, 2, 3);
    grid->addWidget(txtAE, 2, 4);
    grid->addWidget(label(QStringLiteral("Home Team"), txtHomeTeam), 3, 0);
    grid->addWidget(txtHomeTeam, 3, 1);
    grid->addWidget(txtHomeRuns, 3, 2);
    grid->addWidget(txtHH, 3, 3);
    grid->addWidget(txtHE, 3, 4);
    grid->addWidget(label(QStringLiteral("&Winning Pitcher"), cboWinner), 4, 0);
    grid->addWidget(cboWinner, 4, 1);
    grid->addWidget(chkCompleteWin, 4, 2, 1, 3);
    grid->addWidget(label(QStringLiteral("&Losing Pitcher"), cboLoser), 5, 0);
    grid->addWidget(cboLoser, 5, 1);
    grid->addWidget(chkCompleteLoss, 5, 2, 1, 3);
    grid->addWidget(label(QStringLiteral("&Save"), cboSave), 6, 0);
    grid->addWidget(cboSave, 6, 1);
    grid->addWidget(label(QStringLiteral("&Comments"), txtComments), 7, 0, 1, 5);
    grid->addWidget(txtComments, 8, 0, 1, 5);
    grid->addWidget(cmdSave, 0, 5);
    grid->addWidget(cmdCancel, 1, 5);

    // Writing txtGameID is what loads a game, so this connection must be in place before any
    // caller sets the id.
    connect(txtGameID, &QLineEdit::textChanged, this, &frmGameOver::txtGameID_Change);
    // Every selection change updates the matching public id, including the changes that clearing
    // and filling the lists cause.
    connect(cboWinner, &QComboBox::currentIndexChanged, this, &frmGameOver::cboWinner_Click);
    connect(cboLoser, &QComboBox::currentIndexChanged, this, &frmGameOver::cboLoser_Click);
    connect(cboSave, &QComboBox::currentIndexChanged, this, &frmGameOver::cboSave_Click);
    // toggled fires only when the state really changes, so setChecked with the same state leaves
    // the field as it was.
    connect(chkCompleteWin, &QCheckBox::toggled, this, &frmGameOver::chkCompleteWin_Click);
    connect(chkCompleteLoss, &QCheckBox::toggled, this, &frmGameOver::chkCompleteLoss_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmGameOver::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGameOver::cmdCancel_Click);
    // The winner follows the runs as they are corrected.
    connect(txtAwayRuns, &QLineEdit::textChanged, this, &frmGameOver::fmDecideWinner);
    connect(txtHomeRuns, &QLineEdit::textChanged, this, &frmGameOver::fmDecideWinner);

    adjustSize();
    APPGLOB::gmCenterForm(this);
}

statistics::GameOverDecisions frmGameOver::decisions() const
{
    // The pitcher ids and complete-game flags come from the fields the handlers keep, not from the
    // widgets. The counts are read from their boxes at this moment.
    statistics::GameOverDecisions d;
    d.WinningTeamID = WinningTeamID;
    d.WinningPitcherID = WinningPitcherID;
    d.LosingPitcherID = LosingPitcherID;
    d.SavePitcherID = SavePitcherID;
    d.WinCompleteGame = WinCompleteGame;
    d.LossCompleteGame = LossCompleteGame;
    d.winnerList = entryIds(cboWinner);
    d.loserList = entryIds(cboLoser);
    d.AR = qint16(leadingNumber(txtAwayRuns->text()));
    d.AH = qint16(leadingNumber(txtAH->text()));
    d.AE = qint16(leadingNumber(txtAE->text()));
    d.HR = qint16(leadingNumber(txtHomeRuns->text()));
    d.HH = qint16(leadingNumber(txtHH->text()));
    d.HE = qint16(leadingNumber(txtHE->text()));
    d.Comments = txtComments->toPlainText();
    return d;
}

void frmGameOver::txtGameID_Change()
{
    const QString text = txtGameID->text();
    if (!text.isEmpty()) {
        // Clearing the box, as fmClose does, fires this with empty text and loads nothing. Any
        // other text is read as a number and clamped to 0 through the qint32 maximum.
        fmLoadGame(qint32(std::clamp<qint64>(platform::roundHalfEven(platform::val(text)), 0, 2147483647)));
    }
}

// Starts from a clean state every time, so nothing of an earlier showing reaches this game. A game
// that cannot be read is reported and leaves only Cancel.
void frmGameOver::fmLoadGame(qint32 gameId)
{
    // With txtReturn empty, a dialog closed by its window's close button answers neither OK nor
    // Cancel, and the caller gets no decisions.
    txtReturn->clear();
    m_gameId = 0;
    m_outcome = Outcome::None;
    // Selections kept for an earlier game must never be restored into this one.
    m_choices.clear();
    cmdSave->setEnabled(false);
    {
        // The runs boxes are blocked so that clearing them does not call fmDecideWinner. With
        // m_gameId already 0, it would return at once anyway.
        const QSignalBlocker blockAway(txtAwayRuns);
        const QSignalBlocker blockHome(txtHomeRuns);
        for (QLineEdit* box : {txtAwayRuns, txtHomeRuns, txtAH, txtHH, txtAE, txtHE, txtDateTime, txtID}) {
            box->clear();
        }
    }
    txtComments->clear();
    // Clearing the lists moves their selection to -1, so the handlers set the pitcher ids to 0.
    // The fields are reset again below either way.
    cboWinner->clear();
    cboLoser->clear();
    cboSave->clear();
    chkCompleteWin->setChecked(false);
    chkCompleteLoss->setChecked(false);
    LossCompleteGame = 0;
    WinCompleteGame = 0;
    SavePitcherID = 0;
    LosingPitcherID = 0;
    WinningPitcherID = 0;
    WinningTeamID = 0;
    try {
        // One query reads the game's counts, date, time, comments and both team ids, each by its
        // column index below.
        const auto rows = APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT ID, AR, HR, AH, HH, AE, HE, WhenPlayed, WhenPlayedTime, Comments, ATeamID, HTeamID "
                           "FROM Game WHERE ID = ?"),
            {gameId});
        // A missing game is raised as a dao::Error, so the catch below reports it the same way as
        // a failed read.
        if (rows.isEmpty()) {
            throw dao::Error(
                dao::Error::NoCurrentRecord, QStringLiteral("The game (ID %1) is not in the database.").arg(gameId));
        }
        const QVariantList& g = rows.first();
        {
            // The runs are written with their signals blocked. The winner is decided once, below,
            // after the team ids are known.
            const QSignalBlocker blockAway(txtAwayRuns);
            const QSignalBlocker blockHome(txtHomeRuns);
            txtAwayRuns->setText(countText(g.at(1)));
            txtHomeRuns->setText(countText(g.at(2)));
        }
        txtAH->setText(countText(g.at(3)));
        txtHH->setText(countText(g.at(4)));
        txtAE->setText(countText(g.at(5)));
        txtHE->setText(countText(g.at(6)));
        txtDateTime->setText(dateTimeText(g.at(7), g.at(8)));
        txtID->setText(countText(g.at(0)));
        txtComments->setPlainText(g.at(9).toString());
        // The team ids are kept for fmDecideWinner and fmFillLists, which choose winner and loser
        // from them.
        m_visitorId = qint32(g.at(10).toLongLong());
        m_homeId = qint32(g.at(11).toLongLong());
        const QString teamName = QStringLiteral("SELECT Name FROM Team WHERE ID = ?");
        txtAwayTeam->setText(APPGLOB::gDatabase.queryValue(teamName, {m_visitorId}).toString());
        txtHomeTeam->setText(APPGLOB::gDatabase.queryValue(teamName, {m_homeId}).toString());
        // m_gameId is set only after every read has succeeded, so fmDecideWinner and cmdSave_Click
        // see a game only when it fully loaded.
        m_gameId = gameId;
        fmDecideWinner();
        // Finalize is enabled only when the pitcher lists were filled. If filling them fails,
        // fmDecideWinner leaves m_outcome at None.
        cmdSave->setEnabled(m_outcome != Outcome::None);
    } catch (const dao::Error& e) {
        // After any failure m_gameId is 0, so Finalize stays disabled and does nothing; only
        // Cancel answers.
        m_gameId = 0;
        platform::msgBox(QStringLiteral("Error loading the game\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            TITLE);
    }
}

// Decides the winning team from the runs boxes; when the result changes (at the load, or when a
// correction of the runs turns it) the pitcher lists are filled for it anew.
void frmGameOver::fmDecideWinner()
{
    // Runs typed before a game has loaded, or after its load failed, decide nothing.
    if (m_gameId == 0) {
        return;
    }
    // Away "5" and home "3" give VisitorWins and the visitor's id. Away "4" and home "4" give Tie
    // and a WinningTeamID of 0.
    const qint32 away = leadingNumber(txtAwayRuns->text());
    const qint32 home = leadingNumber(txtHomeRuns->text());
    const Outcome outcome = away > home ? Outcome::VisitorWins : away < home ? Outcome::HomeWins : Outcome::Tie;
    // WinningTeamID is set on every call, even when the outcome is unchanged and the lists stay as
    // they are.
    WinningTeamID = outcome == Outcome::VisitorWins ? m_visitorId : outcome == Outcome::HomeWins ? m_homeId : 0;
    // An unchanged result keeps the lists and the user's selections untouched.
    if (outcome == m_outcome) {
        return;
    }
    // The selections made under the outgoing result are kept under its outcome. Correcting 5-3 to
    // 3-5 stores the visitor-win selections, and correcting back to 5-3 restores them.
    if (m_outcome != Outcome::None) {
        m_choices.insert(int(m_outcome), currentChoices());
    }
    try {
        // m_outcome changes only after both lists were filled. After a failure it is None, so the
        // next runs change tries to fill them again.
        fmFillLists(outcome);
        m_outcome = outcome;
        if (const auto kept = m_choices.constFind(int(outcome)); kept != m_choices.cend()) {
            restoreChoices(*kept);
        }
    } catch (const dao::Error& e) {
        m_outcome = Outcome::None;
        cmdSave->setEnabled(false);
        platform::msgBox(QStringLiteral("Error loading the pitchers\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            TITLE);
    }
}

frmGameOver::Choices frmGameOver::currentChoices() const
{
    // The selections are kept as their stored ids, not their indexes, so restoreChoices can find
    // them in the refilled lists.
    return {cboWinner->currentData(),
        cboLoser->currentData(),
        cboSave->currentData(),
        chkCompleteWin->isChecked(),
        chkCompleteLoss->isChecked()};
}

// A kept choice whose pitcher is no longer listed leaves the list's default.
void frmGameOver::restoreChoices(const Choices& choices)
{
    const auto select = [](QComboBox* list, const QVariant& id) {
        if (const int i = list->findData(id); i >= 0) {
            list->setCurrentIndex(i);
        }
    };
    select(cboWinner, choices.winner);
    select(cboLoser, choices.loser);
    select(cboSave, choices.save);
    // Setting the check boxes fires their handlers only when the state changes, which keeps
    // WinCompleteGame and LossCompleteGame in step.
    chkCompleteWin->setChecked(choices.completeWin);
    chkCompleteLoss->setChecked(choices.completeLoss);
}

// The winner's pitchers in the winning and save lists, the loser's in the losing list, the latest
// pitcher first. A tie credits no decision: both lists still hold their team's pitchers, so every
// pitcher is credited a game pitched, but "None" is selected in both.
void frmGameOver::fmFillLists(Outcome outcome)
{
    const bool tie = outcome == Outcome::Tie;
    // For a tie, the winner is taken as the home team and the loser as the visitor. Only the None
    // selection marks the result as a tie.
    const qint32 winner = outcome == Outcome::VisitorWins ? m_visitorId : m_homeId;
    const qint32 loser = outcome == Outcome::VisitorWins ? m_homeId : m_visitorId;
    const auto fill = [&](QComboBox* list, QCheckBox* complete, qint32 team) {
        const auto pitchers = APPGLOB::gmLoadGamePitchers(team, false, m_gameId);
        list->clear();
        for (const auto& p : pitchers) {
            list->addItem(p.name, p.id); // the first entry added becomes the selection
        }
        // "None", with id 0, is always the last entry of the winning and losing lists.
        list->addItem(QStringLiteral("None"), 0);
        if (tie) {
            // A tie selects None, so both pitcher ids become 0.
            list->setCurrentIndex(list->count() - 1);
        } else if (pitchers.empty()) {
            // With no pitchers only None is listed. Clearing it back to no selection leaves the
            // pitcher id at 0.
            list->setCurrentIndex(-1); // nobody to choose first: nothing is selected
        }
        // Complete game starts checked only when the game is not tied and exactly one pitcher is
        // listed besides None. One winning pitcher gives a count of 2 and a checked box.
        complete->setChecked(!tie && list->count() == 2);
    };
    fill(cboWinner, chkCompleteWin, winner);
    fill(cboLoser, chkCompleteLoss, loser);
    cboSave->clear();
    // The save list gets no None entry and takes the winner's pitchers as gmLoadGamePitchers
    // returns them with true.
    for (const auto& p : APPGLOB::gmLoadGamePitchers(winner, true, m_gameId)) {
        cboSave->addItem(p.name, p.id);
    }
    // Selects the first save entry; an empty list keeps no selection, and the save id stays 0.
    cboSave->setCurrentIndex(0);
}

void frmGameOver::cboWinner_Click()
{
    WinningPitcherID = selectedId(cboWinner);
}

void frmGameOver::cboLoser_Click()
{
    LosingPitcherID = selectedId(cboLoser);
}

void frmGameOver::cboSave_Click()
{
    SavePitcherID = selectedId(cboSave);
}

void frmGameOver::chkCompleteWin_Click()
{
    // -1 when checked and 0 when not; decisions() passes the value on as it is.
    WinCompleteGame = chkCompleteWin->isChecked() ? -1 : 0;
}

void frmGameOver::chkCompleteLoss_Click()
{
    LossCompleteGame = chkCompleteLoss->isChecked() ? -1 : 0;
}

void frmGameOver::cmdSave_Click()
{
    // Without a loaded game, Finalize does nothing.
    if (m_gameId == 0) {
        return;
    }
    fmClose(QStringLiteral("OK"));
}

void frmGameOver::cmdCancel_Click()
{
    fmClose(QStringLiteral("Cancel"));
}

void frmGameOver::fmClose(const QString& answer)
{
    txtReturn->setText(answer);
    // Only "OK" accepts; every other answer rejects.
    if (answer == QStringLiteral("OK")) {
        accept();
    } else {
        reject();
    }
    // Clearing fires txtGameID_Change with empty text, which loads nothing.
    txtGameID->clear(); // the next id written is a change, so the next finalize loads anew
}
