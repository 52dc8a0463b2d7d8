/*
 * Runs the single-game import window. Find picks an export file, readGameExport reads its game and
 * its teams' and leagues' ids and names, and matchNames presets four lists of the database's teams
 * and leagues, each with a "Create" entry of id 0 first. The read game is kept in m_checked, and
 * Import is enabled only while it is set; editing the name, choosing again, a changed or bad file,
 * or a finished import clears it. Import passes the listed ids to importGameExport together with
 * callbacks for progress and questions, then reloads the lists and reports the new game, added
 * players and notices. Hidden labels hold the file's old ids and the import's new ones as text.
 */
#include "exchange/ui/frmImport2.h"

#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/ImportChoices.h"
#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/Dialogs.h"
#include "roster/PlayerRecords.h"

namespace {

using platform::MsgButtons;
using platform::MsgIcon;

// Title of every message this window shows.
const QString TITLE = QStringLiteral("Import a Game");

QLabel* makeLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QComboBox* makeChoice(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Selects the first entry after "Create ..." whose text is name, letter case counting; a name that
// matches none leaves the selection alone.
void selectByName(QComboBox* box, const QString& name)
{
    // The search starts at 1 to skip the "Create ..." entry at index 0.
    for (int i = 1; i < box->count(); ++i) {
        if (box->itemText(i) == name) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

// Selects the entry of the row with that ID; 0, or an ID no entry has, leaves the selection alone.
void selectById(QComboBox* box, qint32 id)
{
    // An id of 0 skips the loop entirely, so a target that is to be created keeps the current
    // entry.
    for (int i = 1; id != 0 && i < box->count(); ++i) {
        if (box->itemData(i).toLongLong() == id) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

frmImport2::frmImport2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImport2"));
    setWindowTitle(QStringLiteral("Import Tallyvane Game"));
    setModal(true);

    Label1 = makeLabel(QStringLiteral("Use the 'Find' button to locate the file you wish to import."), this, "Label1");
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdFind = new QPushButton(QStringLiteral("&Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    Frame1 = new QGroupBox(QStringLiteral("Import Information"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = makeLabel(QStringLiteral("Visiting Team:"), Frame1, "Label2");
    Label4 = makeLabel(QStringLiteral("League:"), Frame1, "Label4");
    Label6 = makeLabel(QStringLiteral("Home Team"), Frame1, "Label6");
    Label7 = makeLabel(QStringLiteral("League:"), Frame1, "Label7");
    lblATeam = makeLabel(QString(), Frame1, "lblATeam");
    lblALeague = makeLabel(QString(), Frame1, "lblALeague");
    lblHTeam = makeLabel(QString(), Frame1, "lblHTeam");
    lblHLeague = makeLabel(QString(), Frame1, "lblHLeague");
    cboNewATeam = makeChoice(Frame1, "cboNewATeam");
    cboNewALeague = makeChoice(Frame1, "cboNewALeague");
    cboNewHTeam = makeChoice(Frame1, "cboNewHTeam");
    cboNewHLeague = makeChoice(Frame1, "cboNewHLeague");
    lblProgress = makeLabel(QString(), this, "lblProgress");

    lblOldGame = makeLabel(QString(), this, "lblOldGame");
    lblOldATeam = makeLabel(QString(), this, "lblOldATeam");
    lblOldALeague = makeLabel(QString(), this, "lblOldALeague");
    lblOldHTeam = makeLabel(QString(), this, "lblOldHTeam");
    lblOldHLeague = makeLabel(QString(), this, "lblOldHLeague");
    lblNewGame = makeLabel(QString(), this, "lblNewGame");
    lblNewATeam = makeLabel(QString(), this, "lblNewATeam");
    lblNewALeague = makeLabel(QString(), this, "lblNewALeague");
    lblNewHTeam = makeLabel(QString(), this, "lblNewHTeam");
    lblNewHLeague = makeLabel(QString(), this, "lblNewHLeague");
    for (QLabel* hidden : {lblOldGame,
             lblOldATeam,
             lblOldALeague,
             lblOldHTeam,
             lblOldHLeague,
             lblNewGame,
             lblNewATeam,
             lblNewALeague,
             lblNewHTeam,
             lblNewHLeague}) {
        // These labels only hold ids as text and are never shown.
        hidden->hide();
    }

    auto* frameGrid = new QGridLayout(Frame1);

    // Each row holds a caption, the file's name and a list. Team captions span columns 0 and 1,
    // while league captions sit in column 1 only, so column 0 (at least 20 pixels wide) indents
    // them.
    const struct
    {
        QLabel* caption;
        QLabel* name;
        QComboBox* choice;
        int indent;
    } rows[] = {{Label2, lblATeam, cboNewATeam, 0},
        {Label4, lblALeague, cboNewALeague, 1},
        {Label6, lblHTeam, cboNewHTeam, 0},
        {Label7, lblHLeague, cboNewHLeague, 1}};

    int r = 0;
    for (const auto& row : rows) {
        frameGrid->addWidget(row.caption, r, row.indent, 1, 2 - row.indent);
        frameGrid->addWidget(row.name, r, 2);
        frameGrid->addWidget(row.choice, r, 3);
        ++r;
    }
    frameGrid->setColumnMinimumWidth(0, 20);
    frameGrid->setColumnStretch(2, 1);
    frameGrid->setColumnStretch(3, 1);

    auto* top = new QGridLayout;
    top->addWidget(Label1, 0, 0, 1, 2);
    top->addWidget(txtName, 1, 0);
    top->addWidget(cmdFind, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* head = new QHBoxLayout;
    head->addLayout(top, 1);
    head->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addWidget(Frame1);
    main->addWidget(lblProgress);

    connect(cmdFind, &QPushButton::clicked, this, &frmImport2::cmdFind_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport2::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport2::cmdCancel_Click);
    // Each list writes the id of its entry into its target label, also when code selects an entry.
    const std::pair<QComboBox*, QLabel*> targets[] = {{cboNewATeam, lblNewATeam},
        {cboNewALeague, lblNewALeague},
        {cboNewHTeam, lblNewHTeam},
        {cboNewHLeague, lblNewHLeague}};
    for (const auto& [box, label] : targets) {
        connect(box, &QComboBox::currentIndexChanged, label, [box = box, label = label](int index) {
            // The label gets the entry's id as text; "Create" and an index of -1 both give "0".
            label->setText(QString::number(box->itemData(index).toLongLong()));
        });
    }
    // Typing another name leaves the file that Find checked behind.
    connect(txtName, &QLineEdit::textEdited, this, [this] { forgetFile(); });

    // Form_Load keeps the frame and Import disabled until a file is checked, then fills the lists.
    Form_Load();
    resize(560, sizeHint().height());
}

void frmImport2::Form_Load()
{
    APPGLOB::gmCenterForm(this);
    Frame1->setEnabled(false);
    cmdImport->setEnabled(false);
    fmFillChoices();
}

void frmImport2::fmFillChoices()
{
    // Index 0 of every list is the "Create" entry with id 0, and an id of 0 in the targets stands
    // for that entry.
    cboNewATeam->addItem(QStringLiteral("Create Team"), 0);
    cboNewHTeam->addItem(QStringLiteral("Create Team"), 0);
    cboNewALeague->addItem(QStringLiteral("Create League"), 0);
    cboNewHLeague->addItem(QStringLiteral("Create League"), 0);
    try {
        // Rows are ordered by name and then ID, so equal names keep a stable order; the visitor
        // and home lists get the same rows.
        const std::pair<QString, std::pair<QComboBox*, QComboBox*>> lists[]
            = {{QStringLiteral("SELECT ID, Name FROM Team ORDER BY Name, ID"), {cboNewATeam, cboNewHTeam}},
                {QStringLiteral("SELECT ID, Name FROM League ORDER BY Name, ID"), {cboNewALeague, cboNewHLeague}}};
        for (const auto& [sql, boxes] : lists) {
            for (const auto& row : APPGLOB::gDatabase.queryRows(sql)) {
                boxes.first->addItem(row.value(1).toString(), row.value(0));
                boxes.second->addItem(row.value(1).toString(), row.value(0));
            }
        }
    } catch (const dao::Error& e) {
        // After a failure each list keeps "Create" plus whatever rows were added before it.
        platform::msgBox(QStringLiteral("Error filling team combo boxes\n") + e.text(),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            QStringLiteral("Fill Team Combos"));
    }
    for (QComboBox* box : {cboNewATeam, cboNewHTeam, cboNewALeague, cboNewHLeague}) {
        // Passing through -1 makes index 0 a real change, so every target label is rewritten to
        // "0" even when the list already showed Create.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(0);
    }
}

// The rows the import would take by the file's service ids, else by its names, chosen in the lists, by
// the rule the import's own callers use; where that cannot be read, the names alone.
void frmImport2::matchNames(const exchange::ExportedGame& game)
{
    try {
        // Ids chosen by preselectedTargets are used; if reading them fails, the file's names are
        // matched instead.
        const exchange::ImportTargets chosen = exchange::preselectedTargets(APPGLOB::gDatabase, game);
        selectById(cboNewATeam, chosen.aTeam);
        selectById(cboNewHTeam, chosen.hTeam);
        selectById(cboNewALeague, chosen.aLeague);
        selectById(cboNewHLeague, chosen.hLeague);
    } catch (const dao::Error&) {
        // The names come from the labels, so matchNames must run after cmdFind_Click has filled
        // them.
        selectByName(cboNewATeam, lblATeam->text());
        selectByName(cboNewHTeam, lblHTeam->text());
        selectByName(cboNewALeague, lblALeague->text());
        selectByName(cboNewHLeague, lblHLeague->text());
    }
}

void frmImport2::forgetFile()
{
    m_checked.reset();
    cmdImport->setEnabled(false);
}

void frmImport2::cmdFind_Click()
{
    platform::FileDialogRequest r;
    r.mode = platform::FileDialogMode::Open;
    r.title = QStringLiteral("Export Tallyvane Game");
    r.filter = QStringLiteral("Tallyvane Exports|*.mdb");
    r.defaultSuffix = QStringLiteral("mdb");
    const QFileInfo shown(txtName->text().trimmed());
    // The dialog starts in the current folder when the box is empty, in the folder itself when the
    // box names one, and otherwise in the named file's folder ("C:/x/game.mdb" gives "C:/x").
    r.startFolder = txtName->text().trimmed().isEmpty() ? QDir::currentPath()
        : shown.isDir()                                 ? shown.absoluteFilePath()
                                                        : shown.absolutePath();
    // The dialog's result replaces the box even when cancelled (empty), and the earlier check is
    // dropped either way, so a cancel leaves Import disabled.
    txtName->setText(platform::fileDialog(r));
    forgetFile();
    if (txtName->text().isEmpty()) {
        return;
    }

    APPGLOB::BusyPointer busy;
    for (QLabel* label : {lblOldGame,
             lblOldATeam,
             lblOldALeague,
             lblOldHTeam,
             lblOldHLeague,
             lblATeam,
             lblALeague,
             lblHTeam,
             lblHLeague}) {
        // The old file's ids and names are cleared, so a failed read shows none of them.
        label->clear();
    }
    lblProgress->clear();
    // Every file starts from "Create Team" and "Create League": a choice made for the previous file
    // (or the teams its import created, chosen after it) would file this one's game and players under
    // that file's teams where no name matches.
    for (QComboBox* box : {cboNewATeam, cboNewHTeam, cboNewALeague, cboNewHLeague}) {
        box->setCurrentIndex(0);
    }
    try {
        const exchange::ExportedGame game = exchange::readGameExport(txtName->text());
        lblOldGame->setText(QString::number(game.gameId));
        lblOldATeam->setText(QString::number(game.aTeamId));
        lblOldALeague->setText(QString::number(game.aLeagueId));
        lblOldHTeam->setText(QString::number(game.hTeamId));
        lblOldHLeague->setText(QString::number(game.hLeagueId));
        lblATeam->setText(game.aTeam);
        lblHTeam->setText(game.hTeam);
        lblALeague->setText(game.aLeague);
        lblHLeague->setText(game.hLeague);
        matchNames(game);
        Frame1->setEnabled(true);
        // m_checked is set only after every step of the read has succeeded; a throw leaves Import
        // disabled.
        m_checked = game;
        cmdImport->setEnabled(true);
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error verifying selected import file\n") + e.text(),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE);
    }
}

void frmImport2::setBusy(bool busy)
{
    cmdFind->setEnabled(!busy);
    cmdCancel->setEnabled(!busy);
    txtName->setEnabled(!busy);
    Frame1->setEnabled(!busy && m_checked.has_value());
    cmdImport->setEnabled(!busy && m_checked.has_value());
}

void frmImport2::cmdImport_Click()
{
    // A blank name also stops the import, even with a checked file.
    if (!m_checked || txtName->text().trimmed().isEmpty()) {
        return;
    }
    exchange::ImportTargets targets;
    // Each list's current id, 0 for a Create entry.
    targets.aTeam = cboNewATeam->currentData().toInt();
    targets.aLeague = cboNewALeague->currentData().toInt();
    targets.hTeam = cboNewHTeam->currentData().toInt();
    targets.hLeague = cboNewHLeague->currentData().toInt();

    // Every input is disabled during the import, because the progress callback runs the event
    // loop.
    setBusy(true);
    std::optional<exchange::ImportOutcome> outcome;
    {
        APPGLOB::BusyPointer busy;
        try {
            outcome = exchange::importGameExport(
                *m_checked,
                targets,
                [this](const QString& step) {
                    lblProgress->setText(step);
                    // User input is excluded, so the label repaints while no clicks or keys reach
                    // the window.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                },
                [](const QString& question) {
                    // A yes/no question defaulting to No; only Yes answers true.
                    return platform::msgBox(question, MsgButtons::YesNoDefaultNo, MsgIcon::Question, TITLE)
                        == platform::MsgAnswer::Yes;
                },
                [](const QString& question) -> std::optional<bool> {
                    // A three-way question: Cancel, or closing the box, answers nullopt.
                    switch (platform::msgBox(question, MsgButtons::YesNoCancel, MsgIcon::Question, TITLE)) {
                    case platform::MsgAnswer::Yes:
                        return true;
                    case platform::MsgAnswer::No:
                        return false;
                    default:
                        return std::nullopt;
                    }
                });
        } catch (const dao::Error& e) {
            // A changed or bad file is dropped, so Import stays disabled after setBusy; after any
            // other error the file can be imported again with other choices.
            if (e.number() == exchange::ERR_FILE_CHANGED || e.number() == exchange::ERR_BAD_EXPORT_FILE) {
                m_checked.reset();
            }
            lblProgress->clear();
            setBusy(false);
            // A game the database holds already, or a team set to play itself, is refused in so many
            // words.
            const bool refused = e.number() == exchange::ERR_ALREADY_IMPORTED
                || e.number() == exchange::ERR_TEAM_PLAYS_ITSELF || e.number() == exchange::ERR_NOT_ANOTHER_GAME;
            // A refusal shows only its description; any other error shows the generic heading and
            // e.text().
            platform::msgBox(refused ? e.description() : QStringLiteral("Error during import process\n") + e.text(),
                MsgButtons::Ok,
                MsgIcon::Exclamation,
                TITLE);
            return;
        }
    }
    // The next file of this session finds the teams and leagues this one created.
    for (QComboBox* box : {cboNewATeam, cboNewHTeam, cboNewALeague, cboNewHLeague}) {
        box->clear();
    }
    fmFillChoices();
    // Matching again after the reload selects the rows that the import used or created.
    matchNames(*m_checked);
    lblNewGame->setText(QString::number(outcome->gameId));
    // The target labels, which the reselection just set, are overwritten with the ids the import
    // actually used.
    lblNewATeam->setText(QString::number(outcome->targets.aTeam));
    lblNewALeague->setText(QString::number(outcome->targets.aLeague));
    lblNewHTeam->setText(QString::number(outcome->targets.hTeam));
    lblNewHLeague->setText(QString::number(outcome->targets.hLeague));
    // The game is in; the same file would only be refused.
    m_checked.reset();
    setBusy(false);
    QString text = QStringLiteral("Import completed successfully");
    // filledSlot reports that the file's game filled a scheduled game, whose ID it now holds.
    if (outcome->filledSlot) {
        text += QStringLiteral("\n\nThe file's game was played as scheduled game ID %1, which now holds it.")
                    .arg(outcome->gameId);
    }
    // Which players are new to the database, team by team, so that a namesake kept apart is seen.
    QStringList teams;
    // teams keeps the order in which teams were first seen, since QMap orders its keys; players
    // added for "Reds" and then "Blues" are listed Reds first.
    QMap<QString, QStringList> added;
    for (const exchange::AddedPlayer& p : outcome->added) {
        if (!added.contains(p.team)) {
            teams << p.team;
        }
        // A shirt number is appended only when present, as in "Ann Lee #7".
        added[p.team] << (p.num.isEmpty() ? p.wholeName : p.wholeName + QStringLiteral(" #") + p.num);
    }
    if (!teams.isEmpty()) {
        text += QStringLiteral("\n\nPlayers added:");
        for (const QString& team : teams) {
            text += u'\n' + team + QStringLiteral(": ") + added.value(team).join(QStringLiteral(", "));
        }
    }
    // The count of references left out is added only when it is above zero.
    if (outcome->unmapped > 0) {
        text += QStringLiteral("\n%1 reference(s) to players the file does not hold were left out.")
                    .arg(outcome->unmapped);
    }
    if (!outcome->sharedJerseys.isEmpty()) {
        text += QStringLiteral("\n\n") + roster::sharedJerseysNotice(outcome->sharedJerseys);
    }
    platform::msgBox(text, MsgButtons::Ok, MsgIcon::Information, TITLE);
    lblProgress->setText(QStringLiteral("    Completed..."));
    // The button now reads Close, but it still calls reject.
    cmdCancel->setText(QStringLiteral("&Close"));
}

void frmImport2::cmdCancel_Click()
{
    reject();
}
