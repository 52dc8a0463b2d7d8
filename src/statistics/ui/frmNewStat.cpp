/*
 * Lists the rows a given SQL statement returns (WholeName, StatsID) and shows the chosen row's
 * values in tabbed sets of up to thirty positions; in game mode (table Stats, mode without "No") a
 * floating entry box lets values be corrected. The constructor builds the controls and Form_Load
 * picks the table, editing and headings; the first show queues Form_Activate, which fills the list
 * and shows entry 0. Choosing another player or tab first commits the entry box, saves the marked
 * corrections through statistics::fmSaveStats and rereads the row; closing commits and saves the
 * same way. The lblID text, miStatSet, miStatPos and miStatValue hold which row, set, position and
 * corrections are current.
 */
#include "statistics/ui/frmNewStat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "statistics/StatCorrections.h"
#include "statistics/ui/WindowControls.h"

namespace {

using statistics::ui::makeBox;
using statistics::ui::makeLabel;
using statistics::ui::trimmedRight;

// Layout in pixels.
constexpr int CLIENT_WIDTH = 602;
constexpr int CLIENT_HEIGHT = 316;
constexpr int PANEL_LEFT = 175;
constexpr int PANEL_RIGHT = 600;
constexpr int PANEL_TOP = 53;
constexpr int PANEL_BOTTOM = 312;
constexpr int TAB_TOP = 30;
constexpr int TAB_WIDTH = 100;
constexpr int TAB_HEIGHT = 20;
// Three columns of ten rows: position p sits in column p / 10 at row p % 10, so position 23 has
// its caption at x 460 and its value at x 544, both at y 135.
constexpr int CAPTION_LEFT[] = {180, 320, 460};
constexpr int VALUE_LEFT[] = {264, 404, 544};
constexpr int ROW_TOP[] = {65, 88, 111, 135, 158, 182, 205, 229, 252, 275};
constexpr int CAPTION_WIDTH = 84;
constexpr int CAPTION_HEIGHT = 20;
constexpr int VALUE_WIDTH = 50;
constexpr int VALUE_HEIGHT = 21;
constexpr int INPUT_HEIGHT = 17;
// Below the visible client area: the focus sinks, the id label and the entry box until it is placed.
constexpr int OUT_OF_SIGHT = CLIENT_HEIGHT + 40;

// The largest signed 16-bit value; the entry box takes up to five digits, so 32768 to 99999 can be
// typed and are refused when committed.
constexpr qint32 LARGEST_ENTRY = 32767;

const QString VIEW_TITLE = QStringLiteral("View Stats");

void setBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// The whole number a digits-only box or a value box holds; an empty text is 0.
qint64 wholeNumber(const QString& text)
{
    // An empty or non-numeric text converts to 0.
    return text.trimmed().toLongLong();
}

void showError(const QString& lead, const dao::Error& e)
{
    platform::msgBox(
        lead + QStringLiteral("\r\n") + e.text(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, VIEW_TITLE);
}

// Indexed by the set number in fmShowSet's error message.
const char* const SET_ERRORS[] = {
    "Error loading offensive stats",
    "Error loading defensive stats",
    "Error loading pitching stats",
    "Error loading hitting stats",
};

} // namespace

// statement lists the rows for the list, caption heads the panel, and mode names the table (after
// a colon, if any) and decides editing.
frmNewStat::frmNewStat(const QString& statement, const QString& caption, const QString& mode, QWidget* parent)
    : QDialog(parent)
    , m_statement(statement)
{
    setObjectName(QStringLiteral("frmNewStat"));
    setWindowTitle(QStringLiteral("Stats"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    buildControls();
    Form_Load(caption, mode);
}

frmNewStat::~frmNewStat()
{
    // Lowered here as well as in done, so the flag falls even when the window is destroyed without
    // a done call.
    APPGLOB::gbStatViewOpen = false;
}

void frmNewStat::buildControls()
{
    // The focusable controls in their tab order: the two sinks around the entry box notice Tab and
    // Shift+Tab out of it (and Tab from the list lands on the one before it).
    txtBefore = makeBox(this, "txtBefore", QRect(VALUE_LEFT[0], OUT_OF_SIGHT, VALUE_WIDTH, INPUT_HEIGHT));
    // The entry box sits 2 pixels inside a value box and is moved from box to box by fmPlaceInput;
    // it starts out of sight.
    txtInput = makeBox(this, "txtInput", QRect(VALUE_LEFT[0] + 2, OUT_OF_SIGHT, VALUE_WIDTH - 4, INPUT_HEIGHT));
    txtInput->setMaxLength(5);
    txtInput->setFrame(false);
    txtInput->setAlignment(Qt::AlignRight);
    APPGLOB::gmDigitsOnly(txtInput);
    txtAfter = makeBox(this, "txtAfter", QRect(VALUE_LEFT[1], OUT_OF_SIGHT, VALUE_WIDTH, INPUT_HEIGHT));
    lstStats = new QListWidget(this);
    lstStats->setObjectName(QStringLiteral("lstStats"));
    lstStats->setGeometry(9, 17, 157, 290);
    // An entry longer than the list is wide goes on to a second line rather than out of sight: a
    // player traded since has his team after his name, which a long name would push off the edge.
    lstStats->setWordWrap(true);
    lstStats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays the items out again on resize, so wrapping follows the list's width.
    lstStats->setResizeMode(QListView::Adjust);
    setTabOrder(txtBefore, txtInput);
    setTabOrder(txtInput, txtAfter);
    setTabOrder(txtAfter, lstStats);

    lblcaption = makeLabel(this, QStringLiteral("lblcaption"), QRect(PANEL_LEFT, 6, 308, 20));
    setBold(lblcaption);
    for (int i = 0; i < statistics::STAT_SET_COUNT; ++i) {
        QLabel* tab = makeLabel(
            this, QStringLiteral("lblSet%1").arg(i), QRect(PANEL_LEFT + TAB_WIDTH * i, TAB_TOP, TAB_WIDTH, TAB_HEIGHT));
        tab->setText(statistics::statSetCaption(i));
        tab->setAlignment(Qt::AlignCenter);
        setBold(tab);
        // The tab captions are plain labels; the filter turns a left-button release on one into
        // lblSet_Click.
        tab->installEventFilter(this);
        lblSet[size_t(i)] = tab;
    }
    for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
        const int column = p / 10;
        const int top = ROW_TOP[p % 10];
        Label[size_t(p)] = makeLabel(
            this, QStringLiteral("Label%1").arg(p), QRect(CAPTION_LEFT[column], top, CAPTION_WIDTH, CAPTION_HEIGHT));
        // Positions 28 and above sit one pixel further right.
        const int left = p >= 28 ? VALUE_LEFT[column] + 1 : VALUE_LEFT[column];
        QLabel* value
            = makeLabel(this, QStringLiteral("lblInput%1").arg(p), QRect(left, top, VALUE_WIDTH, VALUE_HEIGHT));
        value->setFrameShape(QFrame::Box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAutoFillBackground(true);
        QPalette pal = value->palette();
        pal.setColor(QPalette::Window, Qt::white);
        value->setPalette(pal);
        value->installEventFilter(this);
        lblInput[size_t(p)] = value;
    }
    // Never in sight: its text is the shown StatsID, and an empty text means no row is shown.
    lblID = makeLabel(this, QStringLiteral("lblID"), QRect(9, OUT_OF_SIGHT, 60, 20));
    // Keeps the entry box above the value label it covers.
    txtInput->raise();

    // The window sees every key before the control that has the focus.
    for (QWidget* w : std::initializer_list<QWidget*> {lstStats, txtInput, txtBefore, txtAfter}) {
        w->installEventFilter(this);
    }
    // The viewport sees the mouse press, where m_rowAtPress records the row that was current
    // before the click.
    lstStats->viewport()->installEventFilter(this);
    connect(lstStats, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes from clearing the list and is not a choice.
        if (row >= 0) {
            lstStats_Click();
        }
    });
    // A click on the entry already current changes no row; it still counts as a choice.
    connect(lstStats, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // When the click changed the row, m_rowAtPress differs and currentRowChanged has already
        // handled it, so one click is never handled twice.
        if (lstStats->row(item) == m_rowAtPress) {
            lstStats_Click();
        }
    });
}

void frmNewStat::Form_Load(const QString& caption, const QString& mode)
{
    APPGLOB::gbStatViewOpen = true;
    lblcaption->setText(caption);
    // Only the part after the first colon names the table: "x:statsytd" gives "statsytd", stored
    // as "StatsYTD" in its known spelling. Any other name leaves msStatTable empty and is kept in
    // m_refusedTable for Form_Activate's message; so the table name later joined into SQL is only
    // ever one of the two known names.
    const qsizetype colon = mode.indexOf(u':');
    const QString table = colon < 0 ? mode : mode.mid(colon + 1);
    for (const QString& known : {QStringLiteral("Stats"), QStringLiteral("StatsYTD")}) {
        if (table.compare(known, Qt::CaseInsensitive) == 0) {
            msStatTable = known;
        }
    }
    if (msStatTable.isEmpty()) {
        m_refusedTable = table;
    }
    // Corrections are written to a game's rows: only the Stats table can be edited.
    mbEditable = !mode.contains(QStringLiteral("No")) && msStatTable == u"Stats";
    if (!mbEditable) {
        // Disabled and unfocusable, the boxes cannot be reached by Tab, so their focus handlers
        // never run.
        for (QLineEdit* box : {txtBefore, txtInput, txtAfter}) {
            box->setEnabled(false);
            box->setFocusPolicy(Qt::NoFocus);
            box->hide();
        }
    }
    try {
        // The five Setup headings go to statSetLayout for the captions of the user statistics;
        // with no Setup row they stay empty.
        const auto rows = APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT StatHead1, StatHead2, StatHead3, StatHead4, StatHead5 FROM Setup WHERE ID = 1"));
        if (!rows.isEmpty()) {
            for (size_t i = 0; i < msStatHead.size(); ++i) {
                msStatHead[i] = rows.first().at(qsizetype(i)).toString(); // a Null reads ""
            }
        }
    } catch (const dao::Error&) {
        // Without a Setup row the user statistics keep empty headings.
    }
    lstStats->setFocus();
    APPGLOB::gmCenterForm(this);
}

bool frmNewStat::editable() const
{
    return mbEditable;
}

int frmNewStat::statSet() const
{
    return miStatSet;
}

int frmNewStat::statPos() const
{
    return miStatPos;
}

bool frmNewStat::dirty() const
{
    return mbDirty;
}

bool frmNewStat::changeMark(int position) const
{
    // A position outside the range reads as unmarked.
    return position >= 0 && position < statistics::STAT_POSITIONS && miStatValue[size_t(position)].marked;
}

qint16 frmNewStat::enteredValue(int position) const
{
    // A position outside the range reads as 0.
    return position >= 0 && position < statistics::STAT_POSITIONS ? miStatValue[size_t(position)].entered : 0;
}

// ---- Opening ---------------------------------------------------------------------------------------

void frmNewStat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mbActivated && !event->spontaneous()) {
        // After the show has returned, so that a modal run is already waiting when the window closes.
        QTimer::singleShot(0, this, [this] {
            // Checked again when the timer fires: a second show may have queued a second timer,
            // and the window may have closed in between.
            if (!mbActivated && !m_closed) {
                Form_Activate();
            }
        });
    }
}

void frmNewStat::Form_Activate()
{
    // The table was refused in Form_Load: the message is shown and the window closes rejected
    // without touching the database.
    if (msStatTable.isEmpty()) {
        platform::msgBox(
            QStringLiteral("The statistics cannot be shown: \"%1\" is not a statistics table.").arg(m_refusedTable),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            VIEW_TITLE);
        done(QDialog::Rejected);
        return;
    }
    {
        APPGLOB::BusyPointer busy;
        // An empty result has already rejected the window; after a database error the message was
        // shown and the window stays open with an empty list, mbActivated false and no entry box.
        if (!fmFillStatList()) {
            return;
        }
    }
    {
        // Blocked so that the row change does not run lstStats_Click through the signal; it runs
        // once below instead.
        const QSignalBlocker quiet(lstStats);
        lstStats->setCurrentRow(0);
    }
    // mbActivated is still false here, so the fmPlaceInput inside lstStats_Click does nothing; the
    // box is placed once below.
    lstStats_Click(); // shows entry 0 in the batting set
    mbActivated = true;
    miStatPos = 0;
    miStatSet = statistics::SetBatting;
    if (mbEditable) {
        fmPlaceInput();
    }
}

bool frmNewStat::fmFillStatList()
{
    // mvStatIDs runs parallel to the list: row i shows the row whose StatsID is mvStatIDs[i].
    mvStatIDs.clear();
    try {
        dao::Recordset rs(APPGLOB::gDatabase, m_statement);
        if (rs.isEmpty()) {
            platform::msgBox(QStringLiteral("No Stats Available"));
            done(QDialog::Rejected);
            return false;
        }
        const QSignalBlocker quiet(lstStats);
        lstStats->clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            lstStats->addItem(trimmedRight(rs.field(QStringLiteral("WholeName")).toString()));
            mvStatIDs.push_back(rs.field(QStringLiteral("StatsID")).toLongLong());
        }
        return true;
    } catch (const dao::Error& e) {
        showError(
            QStringLiteral("Error loading selected stats\r\nIf problem persists please contact Technical Support"), e);
    }
    return false;
}

// ---- Choosing a player or a set ------------------------------------------------------------------------

bool frmNewStat::rowShown() const
{
    // Blanks only count as empty.
    return !trimmedRight(lblID->text()).isEmpty();
}

bool frmNewStat::openShownRow(qint64 statsId)
{
    try {
        // The id is bound as a parameter and the table is one of the two names Form_Load accepts;
        // the new recordset replaces the previous one.
        mrsStat = std::make_unique<dao::Recordset>(APPGLOB::gDatabase,
            QStringLiteral("SELECT * FROM ") + msStatTable + QStringLiteral(" WHERE StatsID = ?"),
            QVariantList {statsId});
        return true;
    } catch (const dao::Error& e) {
        // Without a recordset, fmShowSet reports no current record under the set's message.
        mrsStat.reset();
        showError(
            QStringLiteral("Error loading selected stats\r\nIf problem persists please contact Technical Support"), e);
    }
    return false;
}

void frmNewStat::lstStats_Click()
{
    const int row = lstStats->currentRow();
    // mbListBusy stops a nested call while message boxes or the row reset below run events and
    // change the row again.
    if (!mbListBusy && row >= 0 && size_t(row) < mvStatIDs.size()) {
        APPGLOB::BusyPointer busy;
        mbListBusy = true;
        const qint64 id = mvStatIDs[size_t(row)];
        // -1 when no row is shown, so any listed id counts as a different player.
        const qint64 shownId = rowShown() ? lblID->text().toLongLong() : -1;
        if (mbEditable && rowShown()) {
            // The typed value is committed first; a value over 32767 puts the list back on the
            // shown player without a signal.
            if (!commitLeaving()) {
                // The refused entry stays where it is, and so does the player.
                const QSignalBlocker quiet(lstStats);
                lstStats->setCurrentRow(m_shownRow);
                mbListBusy = false;
                return;
            }
            if (mbDirty) {
                saveIfDirty();
                // Clicking the shown player again after a save reopens its row, so the set shows
                // the values as saved.
                if (id == shownId) {
                    openShownRow(id);
                    fmShowSet(miStatSet);
                }
            }
        }
        if (id != shownId) {
            // Another player: his row is opened, his id and list row recorded, and the current set
            // shown for him.
            openShownRow(id);
            lblID->setText(QString::number(id));
            m_shownRow = row;
            fmShowSet(miStatSet);
        }
        mbListBusy = false;
    }
    // Each choice, even a re-entered or invalid one, puts the entry box back on position 0.
    miStatPos = 0;
    if (mbEditable) {
        fmPlaceInput();
    }
}

void frmNewStat::lblSet_Click(int index)
{
    // Ignored until a row is shown.
    if (index < 0 || index >= statistics::STAT_SET_COUNT || !rowShown()) {
        return;
    }
    if (mbEditable) {
        if (!commitLeaving()) {
            return;
        }
        if (mbDirty) {
            saveIfDirty();
            // Reopened after the save so the new set reads the saved values.
            openShownRow(lblID->text().toLongLong());
        }
    }
    fmShowSet(index);
    // update repaints the tab outlines, which paintEvent draws from miStatSet.
    update();
    miStatPos = 0;
    if (mbEditable) {
        fmPlaceInput();
    }
}

void frmNewStat::saveIfDirty()
{
    if (mbDirty) {
        fmSaveStats();
        mbDirty = false;
    }
}

// ---- Showing a set -----------------------------------------------------------------------------------

void frmNewStat::fmShowSet(int set)
{
    APPGLOB::BusyPointer busy;
    miStatSet = set;
    // All names, values and marks are cleared before the new set loads; callers save before
    // switching, so no committed mark is lost here.
    mvStatField.fill(QString());
    miStatValue.fill(PositionValue());
    // miStatLast bounds both the positions loaded here and the moves of the entry box.
    miStatLast = statistics::lastEditablePosition(set);
    const statistics::StatSetLayout layout = statistics::statSetLayout(set, msStatHead);
    for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
        Label[size_t(p)]->setText(layout[size_t(p)].caption);
    }
    // Captions change even with no row shown; the values are left as they are.
    if (!rowShown()) {
        return;
    }
    try {
        qint64 inningsPerGame = 0;
        // InningsPerGame is read only for the pitching set, for computedFigures; otherwise it
        // stays 0.
        if (set == statistics::SetPitching) {
            inningsPerGame
                = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT InningsPerGame FROM Setup ORDER BY ID LIMIT 1"))
                      .toLongLong();
        }
        if (!mrsStat || mrsStat->eof()) {
            throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No current record."));
        }
        const auto stored = [this](const QString& column) {
            return mrsStat->field(column).toLongLong(); // a Null reads 0
        };
        for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
            mvStatField[size_t(p)] = layout[size_t(p)].column;
        }
        // Only positions up to miStatLast with a column are read from the row; a position without
        // a column shows the figure computedFigures gives it, or nothing.
        for (int p = 0; p <= miStatLast; ++p) {
            const QString& column = mvStatField[size_t(p)];
            if (column.isEmpty()) {
                continue;
            }
            const qint64 v = stored(column);
            // A stored value outside the signed 16-bit range stops the load with an error; the
            // positions filled before it keep their new values.
            if (v < -32768 || v > 32767) {
                throw dao::Error(dao::Error::ValueOutOfRange, QStringLiteral("Overflow"));
            }
            miStatValue[size_t(p)].loaded = qint16(v);
            lblInput[size_t(p)]->setText(QString::number(v));
        }
        const std::map<int, QString> figures = statistics::computedFigures(set, stored, inningsPerGame);
        for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
            if (mvStatField[size_t(p)].isEmpty()) {
                const auto it = figures.find(p);
                lblInput[size_t(p)]->setText(it == figures.end() ? QString() : it->second);
            }
        }
    } catch (const dao::Error& e) {
        showError(
            QLatin1String(SET_ERRORS[set]) + QStringLiteral("\r\nContact Technical Support if problem persists"), e);
    }
}

void frmNewStat::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const int selectedLeft = PANEL_LEFT + TAB_WIDTH * miStatSet;
    p.setPen(palette().color(QPalette::WindowText));
    // The panel, open under the selected tab.
    p.drawLine(PANEL_LEFT, PANEL_TOP, PANEL_LEFT, PANEL_BOTTOM);
    p.drawLine(PANEL_LEFT, PANEL_BOTTOM, PANEL_RIGHT, PANEL_BOTTOM);
    p.drawLine(PANEL_RIGHT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM);
    // The top edge is left open under the selected tab: with set 1 the gap runs from x 275 to x
    // 375.
    p.drawLine(PANEL_LEFT, PANEL_TOP, selectedLeft, PANEL_TOP);
    p.drawLine(selectedLeft + TAB_WIDTH, PANEL_TOP, PANEL_RIGHT, PANEL_TOP);
    for (int i = 0; i < statistics::STAT_SET_COUNT; ++i) {
        const int left = PANEL_LEFT + TAB_WIDTH * i;
        // The selected tab's sides reach the panel's top edge; the others stop one pixel above it.
        const int bottom = i == miStatSet ? PANEL_TOP : PANEL_TOP - 1;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(left, TAB_TOP, left + TAB_WIDTH, TAB_TOP);
        p.drawLine(left, TAB_TOP, left, bottom);
        // The right side of every tab is drawn gray.
        p.setPen(Qt::gray);
        p.drawLine(left + TAB_WIDTH, TAB_TOP, left + TAB_WIDTH, bottom);
    }
}

// ---- The entry box ---------------------------------------------------------------------------------------

void frmNewStat::fmPlaceInput()
{
    if (!mbActivated || !mbEditable) {
        return;
    }
    const QLabel* b = lblInput[size_t(miStatPos)];
    // The box keeps its own 17-pixel height inside the 21-pixel value box, inset 2 pixels.
    txtInput->setGeometry(b->x() + 2, b->y() + 2, b->width() - 4, txtInput->height());
    txtInput->setText(b->text());
    txtInput->setFocus();
    // Selected so that typing replaces the shown value.
    txtInput->selectAll();
}

bool frmNewStat::commitMoving()
{
    if (!mbEditable || !rowShown()) {
        return true;
    }
    // Moving compares numbers: with "12" shown, a typed "012" equals it, so nothing is marked and
    // the value box keeps "12".
    const qint64 n = wholeNumber(txtInput->text());
    if (n > LARGEST_ENTRY) {
        refuseEntry();
        return false;
    }
    QLabel* b = lblInput[size_t(miStatPos)];
    const bool differs = n != wholeNumber(b->text());
    if (differs) {
        b->setText(QString::number(n));
    }
    return commitValue(differs, qint32(n));
}

bool frmNewStat::commitLeaving()
{
    if (!mbEditable || !rowShown()) {
        return true;
    }
    const QString t = txtInput->text();
    const qint64 n = wholeNumber(t);
    if (n > LARGEST_ENTRY) {
        refuseEntry();
        return false;
    }
    QLabel* b = lblInput[size_t(miStatPos)];
    // Leaving compares trimmed text: a typed "012" differs from "12", so the value box shows "012"
    // and 12 is marked as entered.
    const bool differs = trimmedRight(t) != trimmedRight(b->text());
    if (differs) {
        b->setText(t);
    }
    return commitValue(differs, qint32(n));
}

bool frmNewStat::commitValue(bool differs, qint32 value)
{
    if (differs) {
        // entered holds the new value and marked flags it for fmSaveStats; loaded keeps the value
        // read when the set was shown.
        PositionValue& v = miStatValue[size_t(miStatPos)];
        v.entered = qint16(value);
        v.marked = true;
        mbDirty = true;
    }
    return true;
}

// A value beyond the 16-bit columns: nothing is committed and the box keeps its text and place. The
// focus is back in the box before the message, so that it returns there afterwards.
void frmNewStat::refuseEntry()
{
    txtInput->setFocus();
    txtInput->selectAll();
    platform::msgBox(QStringLiteral("Enter a number from 0 to %1.").arg(LARGEST_ENTRY),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Stats"));
}

void frmNewStat::fmSaveStats()
{
    std::vector<statistics::StatCorrection> corrections;
    // Only positions 0 to 26 are gathered for the save.
    for (int p = 0; p <= 26; ++p) {
        const PositionValue& v = miStatValue[size_t(p)];
        if (v.marked) {
            // Each correction carries the column, the value as loaded and the value entered.
            corrections.push_back({mvStatField[size_t(p)], v.loaded, v.entered});
        }
    }
    statistics::GameRowKey key;
    try {
        // The game row is named by the shown row's GameID, TeamID and PlayerID; a failure here
        // shows the error and saves nothing.
        key.gameId = qint32(mrsStat->field(QStringLiteral("GameID")).toLongLong());
        key.teamId = qint32(mrsStat->field(QStringLiteral("TeamID")).toLongLong());
        key.playerId = qint32(mrsStat->field(QStringLiteral("PlayerID")).toLongLong());
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error applying stat changes\n\r%1: %2").arg(e.number()).arg(e.description()),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Update Stats"));
        return;
    }
    // The last argument is true only for the batting set.
    statistics::fmSaveStats(key, corrections, miStatSet == statistics::SetBatting);
}

// ---- Keys and clicks ---------------------------------------------------------------------------------------

bool frmNewStat::Form_KeyDown(QKeyEvent* event)
{
    if (!mbEditable) {
        return false;
    }
    const Qt::KeyboardModifiers shift
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Without Alt alone, the four arrows move the entry box and are consumed, even while the list
    // has the focus, so they never move the list's selection; Alt alone with O, D, P or H switches
    // sets, while Ctrl+Alt+P does nothing here.
    if (shift != Qt::AltModifier) {
        if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
            moveByKey(key);
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_O:
        lblSet_Click(statistics::SetBatting);
        return true;
    case Qt::Key_D:
        lblSet_Click(statistics::SetFielding);
        return true;
    case Qt::Key_P:
        lblSet_Click(statistics::SetPitching);
        return true;
    case Qt::Key_H:
        lblSet_Click(statistics::SetHitLocations);
        return true;
    default:
        return false;
    }
}

void frmNewStat::moveByKey(int key)
{
    // A refused value keeps the box where it is.
    if (!commitMoving()) {
        return;
    }
    // Left and Right jump a column (10), Up and Down a row: Left from 13 gives 3, Left from 3
    // gives -7 and no move.
    int target = miStatPos;
    switch (key) {
    case Qt::Key_Left:
        target -= 10;
        break;
    case Qt::Key_Up:
        target -= 1;
        break;
    case Qt::Key_Right:
        target += 10;
        break;
    default:
        target += 1;
        break;
    }
    if (target < 0 || target > miStatLast) {
        return; // no wrap
    }
    // Fielding positions 6 to 9 are skipped: Down from 5 lands on 10, Up from 10 lands on 5, Left
    // from 16 on 5.
    if (miStatSet == statistics::SetFielding && target >= 6 && target <= 9) {
        target = key == Qt::Key_Down ? 10 : 5;
    }
    miStatPos = target;
    fmPlaceInput();
}

// Digits and Backspace pass; any other character (Enter too) is dropped with a beep. Keys that type
// nothing (Tab, Delete, Home, shortcuts) keep their usual meaning.
bool frmNewStat::txtInput_KeyPress(QKeyEvent* event)
{
    const int key = event->key();
    // Tab, Backtab, Delete, keys that type nothing and Ctrl or Alt combinations go to the box
    // unchanged.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete || event->text().isEmpty()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return false;
    }
    // The key is eaten when gmDigitsOnlyKey set its first character's code to 0.
    qint16 keyAscii = qint16(event->text().at(0).unicode());
    APPGLOB::gmDigitsOnlyKey(keyAscii);
    return keyAscii == 0;
}

// In game mode, once activated: the typed value is committed before the box moves (false when it
// was refused and the box must stay).
bool frmNewStat::readyToMove()
{
    return mbEditable && mbActivated && commitMoving();
}

void frmNewStat::lblInput_Click(int index)
{
    if (!readyToMove()) {
        return;
    }
    // After the commit, a click on a position the set does not edit leaves the box where it was.
    if (statistics::isEditablePosition(miStatSet, index)) {
        miStatPos = index;
        fmPlaceInput();
    }
}

void frmNewStat::txtAfter_GotFocus()
{
    if (!readyToMove()) {
        return;
    }
    // Tab from the entry box lands here and moves the box forward, wrapping from miStatLast to 0,
    // and fmPlaceInput takes the focus back; fielding jumps from 6 to 10.
    miStatPos = miStatPos == miStatLast ? 0 : miStatPos + 1;
    if (miStatSet == statistics::SetFielding && miStatPos == 6) {
        miStatPos = 10;
    }
    fmPlaceInput();
}

void frmNewStat::txtBefore_GotFocus()
{
    if (!readyToMove()) {
        return;
    }
    // Shift+Tab lands here and moves the box back, wrapping from 0 to miStatLast; fielding jumps
    // from 9 to 5.
    miStatPos = miStatPos == 0 ? miStatLast : miStatPos - 1;
    if (miStatSet == statistics::SetFielding && miStatPos == 9) {
        miStatPos = 5;
    }
    fmPlaceInput();
}

bool frmNewStat::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is handled first, whichever watched control has the focus.
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            escapePressed();
            return true;
        }
        // Form_KeyDown runs before the digit filter, so arrows and Alt letters never reach
        // txtInput_KeyPress.
        if (Form_KeyDown(key) || (watched == txtInput && txtInput_KeyPress(key))) {
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == txtAfter) {
            txtAfter_GotFocus();
        } else if (watched == txtBefore) {
            txtBefore_GotFocus();
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == lstStats->viewport()) {
            // Recorded before the click changes the current row, for the itemClicked handler.
            m_rowAtPress = lstStats->currentRow();
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = qobject_cast<QLabel*>(watched);
        // A left-button release inside a label counts as a click on it.
        if (!label || mouse->button() != Qt::LeftButton || !label->rect().contains(mouse->position().toPoint())) {
            break;
        }
        for (int i = 0; i < statistics::STAT_SET_COUNT; ++i) {
            if (label == lblSet[size_t(i)]) {
                lblSet_Click(i);
                return true;
            }
        }
        for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
            if (label == lblInput[size_t(p)]) {
                lblInput_Click(p);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape takes back a value being typed (the box shows the value box's text again, nothing is
// committed); otherwise it closes the window as its title bar does, saving what was committed.
void frmNewStat::escapePressed()
{
    if (mbEditable && mbActivated && rowShown()) {
        const QLabel* b = lblInput[size_t(miStatPos)];
        // Only a typed text differing from the value box is taken back; otherwise Escape closes.
        if (trimmedRight(txtInput->text()) != trimmedRight(b->text())) {
            txtInput->setText(b->text());
            txtInput->setFocus();
            txtInput->selectAll();
            return;
        }
    }
    reject();
}

void frmNewStat::keyPressEvent(QKeyEvent* event)
{
    // Keys reaching the dialog itself, with no filtered control focused, get the same arrow and
    // Alt handling.
    if (Form_KeyDown(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Closing ---------------------------------------------------------------------------------------------------

void frmNewStat::done(int result)
{
    // m_closed makes the commit and save run once; a refused value returns before it is set,
    // keeping the window open on the box.
    if (!m_closed) {
        if (mbEditable && rowShown()) {
            if (!commitLeaving()) {
                return;
            }
            saveIfDirty();
        }
        m_closed = true;
        APPGLOB::gbStatViewOpen = false;
        // Releases the shown row's recordset.
        mrsStat.reset();
    }
    QDialog::done(result);
}
