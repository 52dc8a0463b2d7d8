/*
 * A modal print dialog built from a ReportRequest. The constructor splits the request's query and
 * by-team strings into member state, hides the column controls for box scores, and fills both
 * layout combos through fmFillReportCombo. Choosing a layout runs cboReports_Click, which reloads
 * that layout's headings and column codes into List1; the arrow buttons move codes between List1
 * and the sort list List2. Preview gathers everything into a ReportState through reportState and
 * hands it to previewReport. The namespace functions below open this dialog for a game, event or
 * team after their own checks, and commentMeasure supplies the text width carried in that state.
 */
#include "reports/ui/frmPrtRep.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "frame/ui/DigitsOnlyValidator.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/ui/NamedWidgets.h"

namespace {

// Moves only the current item, and only when it is selected; takeItem removes it from the source,
// so an item sits in one list at a time.
void moveSelected(QListWidget* from, QListWidget* to)
{
    QListWidgetItem* item = from->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    to->addItem(from->takeItem(from->row(item)));
}

} // namespace

frmPrtRep::frmPrtRep(dao::Database& db, const reports::ReportRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmPrtRep"));
    setWindowTitle(QStringLiteral("Print Reports"));
    setModal(true);
    // Sets the shared lines-per-page value to 55 each time the dialog is built, before anything is
    // printed.
    APPGLOB::giPrtLPP = 55;

    lblInfo = platform::namedLabel(request.info, "lblInfo", this);
    QFont big = lblInfo->font();
    big.setBold(true);
    lblInfo->setFont(big);
    Label2 = platform::namedLabel(QStringLiteral("Report:"), "Label2", this);
    cboReports = new QComboBox(this);
    cboReports->setObjectName(QStringLiteral("cboReports"));
    Label6 = platform::namedLabel(QStringLiteral("Pitching Report"), "Label6", this);
    cboPitching = new QComboBox(this);
    cboPitching->setObjectName(QStringLiteral("cboPitching"));
    Label1 = platform::namedLabel(QStringLiteral("Caption"), "Label1", this);
    txtCaption = new QLineEdit(this);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    Label3 = platform::namedLabel(QStringLiteral("SubCaption"), "Label3", this);
    txtSubCaption = new QLineEdit(this);
    txtSubCaption->setObjectName(QStringLiteral("txtSubCaption"));
    Label9 = platform::namedLabel(QStringLiteral("Teams to Print:"), "Label9", this);
    cboTeams = new QComboBox(this);
    cboTeams->setObjectName(QStringLiteral("cboTeams"));
    Label4 = platform::namedLabel(QStringLiteral("Columns"), "Label4", this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // List1 keeps itself sorted, so items moved back from List2 land in alphabetical place; List2
    // keeps the order in which the user added them, which becomes the sort-key order.
    List1->setSortingEnabled(true);
    cmdRight = platform::namedButton(QStringLiteral(">"), "cmdRight", this);
    cmdLeft = platform::namedButton(QStringLiteral("<"), "cmdLeft", this);
    cmdAllLeft = platform::namedButton(QStringLiteral("<<"), "cmdAllLeft", this);
    Label5 = platform::namedLabel(QStringLiteral("Sort By"), "Label5", this);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    chkByTeam = new QCheckBox(QStringLiteral("   Break by Team"), this);
    chkByTeam->setObjectName(QStringLiteral("chkByTeam"));
    Label7 = platform::namedLabel(QStringLiteral("Max pages to print: "), "Label7", this);
    txtPages = new QLineEdit(QStringLiteral("0"), this);
    txtPages->setObjectName(QStringLiteral("txtPages"));
    // Digits only and at most four of them, so the limit stays within 0 to 9999; an empty box
    // reads as 0, meaning all pages.
    txtPages->setValidator(new APPGLOB::DigitsOnlyValidator(txtPages));
    txtPages->setMaxLength(4);
    Label8 = platform::namedLabel(QStringLiteral("( 0 for All )"), "Label8", this);
    lblNoLayout = platform::namedLabel(QString(), "lblNoLayout", this);
    lblNoLayout->setWordWrap(true);
    lblNoLayout->hide();
    cmdPrint = platform::namedButton(QStringLiteral("&Preview"), "cmdPrint", this);
    cmdPrint->setDefault(true);
    cmdClose = platform::namedButton(QStringLiteral("&Close"), "cmdClose", this);

    auto* form = new QGridLayout;
    form->addWidget(Label2, 0, 0);
    form->addWidget(cboReports, 0, 1);
    form->addWidget(Label6, 1, 0);
    form->addWidget(cboPitching, 1, 1);
    form->addWidget(Label1, 2, 0);
    form->addWidget(txtCaption, 2, 1);
    form->addWidget(Label3, 3, 0);
    form->addWidget(txtSubCaption, 3, 1);
    form->addWidget(Label9, 4, 0);
    form->addWidget(cboTeams, 4, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdRight);
    moves->addWidget(cmdLeft);
    moves->addWidget(cmdAllLeft);
    moves->addStretch(1);
    auto* lists = new QGridLayout;
    lists->addWidget(Label4, 0, 0);
    lists->addWidget(Label5, 0, 2);
    lists->addWidget(List1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(List2, 1, 2);
    auto* pages = new QHBoxLayout;
    pages->addWidget(Label7);
    pages->addWidget(txtPages);
    pages->addWidget(Label8);
    pages->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(form);
    layout->addLayout(lists);
    layout->addWidget(chkByTeam);
    layout->addLayout(pages);
    layout->addWidget(lblNoLayout);
    layout->addLayout(buttons);

    // The teams come as (name, id) pairs, so any name can be offered.
    cboTeams->addItem(QStringLiteral("All"), 0);
    // The All entry carries 0 as its id, which reportState passes on as teamId 0.
    for (const reports::TeamChoice& team : request.teams) {
        cboTeams->addItem(team.name, team.id);
    }
    cboTeams->setCurrentIndex(0);

    // Splits at the first colon: "A:B" gives the from part "A" and the prefix "B"; without a colon
    // the whole text is the prefix and the from part stays empty.
    const qsizetype colon = request.query.indexOf(u':');
    if (colon >= 0) {
        m_fromWhere = request.query.left(colon);
        m_tablePrefix = request.query.mid(colon + 1);
    } else {
        m_tablePrefix = request.query;
    }
    m_info = request.info;
    m_reportType = request.reportType;
    // The by-team string is either "flag:gameId" or a bare flag. "True:42" enables the checkbox
    // and sets game 42, while "False" disables it and leaves the game id at 0. Only the exact text
    // True enables it.
    const qsizetype byTeamColon = request.byTeam.indexOf(u':');
    if (byTeamColon >= 0) {
        chkByTeam->setEnabled(request.byTeam.left(byTeamColon) == QStringLiteral("True"));
        m_gameId = request.byTeam.mid(byTeamColon + 1).trimmed().toInt();
    } else {
        chkByTeam->setEnabled(request.byTeam == QStringLiteral("True"));
    }

    // Box scores have no column or sort choice and no team filter, but they print with a second,
    // pitching layout.
    const bool boxScore = m_reportType == QStringLiteral("Boxscore");
    for (QWidget* w : {static_cast<QWidget*>(Label4),
             static_cast<QWidget*>(Label5),
             static_cast<QWidget*>(List1),
             static_cast<QWidget*>(List2),
             static_cast<QWidget*>(cmdRight),
             static_cast<QWidget*>(cmdLeft),
             static_cast<QWidget*>(cmdAllLeft)}) {
        w->setVisible(!boxScore);
    }
    cmdRight->setEnabled(!boxScore);
    cmdLeft->setEnabled(!boxScore);
    cmdAllLeft->setEnabled(!boxScore);
    Label6->setVisible(boxScore);
    cboPitching->setVisible(boxScore);
    cboPitching->setEnabled(boxScore);
    Label9->setVisible(!boxScore);
    cboTeams->setVisible(!boxScore);
    cboTeams->setEnabled(!boxScore);

    // Connected before the combo is filled; fmFillReportCombo blocks this signal while adding and
    // calls the handler itself.
    connect(cboReports, &QComboBox::currentIndexChanged, this, &frmPrtRep::cboReports_Click);
    connect(cmdRight, &QPushButton::clicked, this, &frmPrtRep::cmdRight_Click);
    connect(cmdLeft, &QPushButton::clicked, this, &frmPrtRep::cmdLeft_Click);
    connect(cmdAllLeft, &QPushButton::clicked, this, &frmPrtRep::cmdAllLeft_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmPrtRep::cmdRight_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmPrtRep::cmdLeft_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrtRep::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    fmFillReportCombo(m_reportType);
    resize(460, sizeHint().height());
    APPGLOB::gmCenterForm(this);
}

// Both combos get the same layouts in the same order, so a box score may take any layout of its
// type for the pitching table.
void frmPrtRep::fmFillReportCombo(const QString& reportType)
{
    try {
        dao::Statement q(
            m_db, QStringLiteral("SELECT ReportID, Name FROM CustomReports WHERE Type = ? ORDER BY Name, ReportID"));
        q.bindAll({reportType});
        // Blocked because the first addItem makes index 0 current and would otherwise run
        // cboReports_Click mid-fill; the block lasts until the end of the try.
        const QSignalBlocker block(cboReports);
        while (q.step()) {
            cboReports->addItem(q.value(1).toString(), q.value(0));
            cboPitching->addItem(q.value(1).toString(), q.value(0));
        }
    } catch (const dao::Error&) {
        // The lists keep what was read; a type without layouts is told below.
    }
    // After the blocked fill, index 0 is already current, so setCurrentIndex emits nothing and the
    // handler must be called by hand.
    if (cboReports->count() > 0) {
        cboReports->setCurrentIndex(0);
        // The box score's pitchers are printed with the first pitching layout, when there is one.
        const int pitching = cboPitching->findText(QStringLiteral("pitch"), Qt::MatchContains);
        // findText matches without regard to case here, so for layouts Batting and Pitching it
        // returns 1; with no match it returns -1, and std::max falls back to the first layout.
        cboPitching->setCurrentIndex(std::max(pitching, 0));
        cboReports_Click();
        return;
    }
    // Nothing could be printed: Preview stays off and the dialog says why.
    cmdPrint->setEnabled(false);
    lblNoLayout->setText(QStringLiteral("No report layout of this kind (%1) is stored, so there is nothing to "
                                        "preview. Create one in the report designer first.")
                             .arg(reportType));
    lblNoLayout->show();
}

// Runs on every change of the chosen layout. It clears both lists and reads the layout's two
// headings into the caption boxes. It then lists the layout's column codes after the fixed Player
// entry, plus Number for Team. Sort keys picked before the change are lost.
void frmPrtRep::cboReports_Click()
{
    APPGLOB::BusyPointer busy;
    List1->clear();
    List2->clear();
    try {
        const QVariant reportId = cboReports->currentData();
        dao::Statement layout(m_db, QStringLiteral("SELECT Header1, Header2 FROM CustomReports WHERE ReportID = ?"));
        layout.bindAll({reportId});
        // A layout id with no row leaves both lists empty and the headings as they were.
        if (!layout.step()) {
            return;
        }
        if (m_reportType == QStringLiteral("Statistics")) {
            List1->addItem(QStringLiteral("Player"));
        } else if (m_reportType == QStringLiteral("Team")) {
            List1->addItem(QStringLiteral("Player"));
            List1->addItem(QStringLiteral("Number"));
        }
        // Overwrites whatever the user typed into the headings for the previous layout.
        txtCaption->setText(layout.value(0).toString());
        txtSubCaption->setText(layout.value(1).toString());
        dao::Statement columns(m_db,
            QStringLiteral("SELECT Statistics.UserCode FROM Columns INNER JOIN Statistics ON Columns.col_statisticid "
                           "= Statistics.StatisticID WHERE Columns.ReportID = ? ORDER BY Statistics.UserCode"));
        columns.bindAll({reportId});
        while (columns.step()) {
            List1->addItem(columns.value(0).toString());
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error finding report\r\n") + QString::number(e.number())
                + QStringLiteral(":  ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Print Report"));
    }
}

void frmPrtRep::cmdRight_Click()
{
    moveSelected(List1, List2);
}

void frmPrtRep::cmdLeft_Click()
{
    moveSelected(List2, List1);
}

// Takes from the end of List2 so each takeItem leaves the remaining row indices unchanged; List1's
// sorting puts the items back in order.
void frmPrtRep::cmdAllLeft_Click()
{
    while (List2->count() > 0) {
        List1->addItem(List2->takeItem(List2->count() - 1));
    }
}

// The type, from part, prefix, info and game id come from the request. Everything else is read
// live from the controls, with ids of 0 when a combo is empty.
reports::ReportState frmPrtRep::reportState() const
{
    reports::ReportState state;
    state.msReportType = m_reportType;
    state.msFromClause = m_fromWhere;
    state.msStatPrefix = m_tablePrefix;
    state.msTitle = txtCaption->text();
    state.msSubTitle = txtSubCaption->text();
    state.info = m_info;
    state.layoutName = cboReports->currentText();
    state.mlReportID = cboReports->currentData().toInt();
    state.pitchingReportID = cboPitching->currentData().toInt();
    state.mlGameID = m_gameId;
    state.teamId = cboTeams->currentData().toInt();
    // A checked box counts only while it is enabled, so a request whose flag is not True never
    // breaks by team.
    state.byTeam = chkByTeam->isEnabled() && chkByTeam->isChecked();
    // List2's row order becomes the sort-key order.
    for (int i = 0; i < List2->count(); ++i) {
        state.sortKeys << List2->item(i)->text();
    }
    state.maxPages = txtPages->text().toInt();
    state.measure = reports::commentMeasure();
    return state;
}

void frmPrtRep::cmdPrint_Click()
{
    // No layout chosen, which covers an empty combo, prints nothing.
    if (cboReports->currentIndex() < 0) {
        return;
    }
    cmdPrint->setEnabled(false);
    cmdClose->setEnabled(false);
    reports::ReportState state = reportState();
    reports::PreviewOutcome outcome;
    {
        APPGLOB::BusyPointer busy;
        outcome = reports::previewReport(m_db, state);
    }
    cmdPrint->setEnabled(true);
    cmdClose->setEnabled(true);
    // Only the Close outcome accepts; any other leaves the dialog open for another try.
    if (outcome == reports::PreviewOutcome::Close) {
        accept();
    }
}

namespace reports {

// Measures at 1000 pixels per em, scales to 10 points, then divides by 72 to give inches. For
// example, a text 5000 pixels wide yields 5000 / 1000 × 10 / 72 ≈ 0.69.
TextMeasure commentMeasure()
{
    // Measured at a large pixel size and scaled, so the width does not depend on the screen.
    constexpr double PIXELS = 1000.0;
    constexpr double POINTS = 10.0;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(PIXELS));
    // The metrics are captured into the lambda, so the returned function can be kept after this
    // call.
    return [metrics = QFontMetricsF(font)](const QString& text) {
        return metrics.horizontalAdvance(text) / PIXELS * POINTS / 72.0;
    };
}

namespace {

// The dialog lives on the stack and exec blocks until it closes, so nothing outlives the call.
void runDialog(dao::Database& db, const ReportRequest& request, QWidget* parent)
{
    frmPrtRep dialog(db, request, parent);
    dialog.exec();
}

// Zero means no game is selected; the user is told and the caller opens nothing.
bool gameShown(qint32 gameId)
{
    if (gameId != 0) {
        return true;
    }
    platform::msgBox(QStringLiteral("Select a game before trying to produce a report."),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("No Game Selected"));
    return false;
}

// Shared by the launchers for database errors raised while building the request.
void tellFailure(const dao::Error& e)
{
    platform::msgBox(QStringLiteral("Problem printing report...\r\n") + QString::number(e.number())
            + QStringLiteral(":  ") + e.description(),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Print Report"));
}

} // namespace

void openBoxScoreReport(dao::Database& db, qint32 gameId, QWidget* parent)
{
    if (!gameShown(gameId)) {
        return;
    }
    ReportRequest request;
    try {
        // Copies the box order before the status check, so the copy runs even for a game that is
        // then refused as not final.
        copyBoxOrder(db, gameId);
        // The status is compared as text against the text for Final.
        if (gameStatus(db, gameId) != frame::gameStatusText(frame::GameStatus::Final)) {
            platform::msgBox(QStringLiteral("A game must be Finalized before producing the boxscore report."),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                QStringLiteral("Game Not Final"));
            return;
        }
        request = boxScoreRequest(db, gameId);
    } catch (const dao::Error& e) {
        tellFailure(e);
        return;
    }
    runDialog(db, request, parent);
}

void openGameStatsReport(dao::Database& db, qint32 gameId, QWidget* parent)
{
    if (!gameShown(gameId)) {
        return;
    }
    ReportRequest request;
    try {
        request = gameStatsRequest(db, gameId);
    } catch (const dao::Error& e) {
        tellFailure(e);
        return;
    }
    runDialog(db, request, parent);
}

void openEventStatsReport(dao::Database& db, qint32 eventId, QWidget* parent)
{
    // Unlike the game launchers, a zero event id returns silently with no message.
    if (eventId == 0) {
        return;
    }
    ReportRequest request;
    try {
        request = eventStatsRequest(db, eventId);
    } catch (const dao::Error& e) {
        tellFailure(e);
        return;
    }
    runDialog(db, request, parent);
}

// The team launchers build their request without the database and catch nothing.
void openTeamReport(dao::Database& db, qint32 teamId, const QString& teamName, QWidget* parent)
{
    runDialog(db, teamReportRequest(teamId, teamName), parent);
}

void openTeamStatsReport(dao::Database& db, qint32 teamId, const QString& teamName, QWidget* parent)
{
    runDialog(db, teamStatsRequest(teamId, teamName), parent);
}

} // namespace reports
