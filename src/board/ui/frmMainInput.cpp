// The scoring board's answers to the mouse and the keyboard: the manual drag of the runner labels
// and the drops it ends in, the hit-location drag from home plate, hover hints, pitcher pop-ups,
// fielder clicks, the deferred line-up grid clicks and the key table. The rules themselves are the
// board library's (DragRules, KeyTable); here they are fed from the board model and carried out.

#include <limits>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "board/ui/BoardSurface.h"
#include "board/ui/LineControl.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HandEditWindows.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"

namespace {

const QString STYLE_SUBTLE = QStringLiteral("SUBTLE");
const QString STYLE_BOLD = QStringLiteral("BOLD");
const QString STYLE_CLEAR = QStringLiteral("CLEAR");

constexpr int CLICK_DELAY_MS = 10;

// The leading number of a text as a 16-bit integer (a runner tag's sequence, a jersey).
qint16 leading16(const QString& text)
{
    const qint64 v = platform::roundHalfEven(platform::val(text));
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) {
        return 0;
    }
    return qint16(v);
}

qint32 leading32(const QString& text)
{
    const qint64 v = platform::roundHalfEven(platform::val(text));
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
        return 0;
    }
    return qint32(v);
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

template <size_t N> qint16 indexOf(const std::array<QLabel*, N>& labels, const QObject* watched)
{
    for (size_t i = 0; i < N; ++i) {
        if (labels[i] && labels[i] == watched) {
            return qint16(i);
        }
    }
    return 0;
}

// Whether a key's action ends a runner drag under way: every move, out and command does (they change
// the runners or open a window, which would take the drag's release), showing or hiding a panel does not.
bool endsRunnerDrag(const board::KeyAction& action)
{
    using board::BoardCommand;
    switch (action.outcome) {
    case board::KeyOutcome::Drop:
    case board::KeyOutcome::Out:
        return true;
    case board::KeyOutcome::Command:
        return action.command == BoardCommand::Undo || action.command == BoardCommand::Comments
            || action.command == BoardCommand::SkipBatter;
    case board::KeyOutcome::Nothing:
        return false;
    }
    return false;
}

} // namespace

void frmMain::installInputHandlers()
{
    QWidget* s = m_surface;
    // Hover hints need the moves without a button held.
    s->setMouseTracking(true);
    for (QLabel* l : lblOff) {
        if (l) {
            l->setMouseTracking(true);
        }
    }
    for (QLabel* l : lblDef) {
        if (l) {
            l->setMouseTracking(true);
        }
    }
    for (QLabel* l : lblDugout) {
        if (l) {
            l->setMouseTracking(true);
        }
    }

    // The outline that follows the pointer during a drag; it never takes the drop itself.
    m_dragOutline = new QFrame(s);
    m_dragOutline->setObjectName(QStringLiteral("dragOutline"));
    m_dragOutline->setFrameShape(QFrame::Box);
    m_dragOutline->setLineWidth(2);
    m_dragOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragOutline->hide();

    lneBallHitTo = new LineControl(s);
    lneBallHitTo->setObjectName(QStringLiteral("lneBallHitTo"));
    lneBallHitTo->hide();

    tmrClick = new QTimer(this);
    tmrClick->setObjectName(QStringLiteral("tmrClick"));
    tmrClick->setInterval(CLICK_DELAY_MS);
    connect(tmrClick, &QTimer::timeout, this, [this] { tmrClick_Timer(); });
    connect(lstPlayLog, &QListWidget::itemDoubleClicked, this, [this] { lstPlayLog_DblClick(); });

    for (platform::Grid* g : {ssBattingOrder, ssDefense}) {
        connect(g, &platform::Grid::mouseDown, this, [g](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            // The cell under the pointer becomes current, so a right click also picks its row.
            APPGLOB::gmGridCellFromPoint(g, x, y, true);
        });
    }
    connect(grdAwayPitch, &QTableWidget::cellClicked, this, [this](int row, int col) {
        pitcherGrid_Click(grdAwayPitch, row, col);
    });
    connect(grdHomePitch, &QTableWidget::cellClicked, this, [this](int row, int col) {
        pitcherGrid_Click(grdHomePitch, row, col);
    });

    // The board sees every event of its own controls first (the old key preview and label events).
    qApp->installEventFilter(this);
}

bool frmMain::blocksInput(QObject* watched, QEvent* event) const
{
    Q_UNUSED(watched);
    return m_animating && isUserInput(event->type());
}

bool frmMain::playUnderWay() const
{
    const scoring::BoardModel& b = m_engine->board();
    return m_animating || m_engine->playPanelOpen() || b.bPlayWriterBusy || b.iPlayEntryState == 2;
}

bool frmMain::boardInputFilter(QObject* watched, QEvent* event)
{
    if (blocksInput(watched, event)) {
        // A runner is running, his play half recorded: no click, key, drop or menu of any window of
        // the program starts anything in the middle of the move (a statement run beside the board
        // would load the game again under it).
        event->accept();
        return true;
    }
    if (!watched->isWidgetType()) {
        return false;
    }
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window != this) {
        // A statement or grid edit beside the board waits until the play under way is stored.
        if (isUserInput(event->type()) && platform::isHandEditWindow(window) && playUnderWay()) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::WindowBlocked && watched == this) {
        // A window opened over the board takes the mouse, and with it the release of a drag under way:
        // the drag ends here, with nothing dropped, and never carries into the next one.
        cancelRunnerDrag();
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return keyEvent(static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyPress:
        return keyEvent(static_cast<QKeyEvent*>(event), false);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Every press starts afresh: a drag whose release never came back to the board ends here
        // with nothing dropped; a press on a runner label then starts his own drag.
        cancelRunnerDrag();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    if (const qint16 i = indexOf(lblOff, watched)) {
        return runnerLabelEvent(i, event);
    }
    if (const qint16 i = indexOf(lblBase, watched)) {
        return baseLabelEvent(i, event);
    }
    if (const qint16 i = indexOf(lblDef, watched)) {
        return fielderLabelEvent(i, event);
    }
    if (indexOf(lblDugout, watched)) {
        if (event->type() == QEvent::MouseMove) {
            lblDugout_MouseMove();
            return true;
        }
        return false;
    }
    if (watched == ssBattingOrder->viewport()) {
        return lineupGridEvent(ssBattingOrder, event);
    }
    if (watched == ssDefense->viewport()) {
        return lineupGridEvent(ssDefense, event);
    }
    if (watched == m_surface && event->type() == QEvent::MouseMove) {
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            Form_MouseMove();
        }
    }
    return false;
}

// ---- The board's state for the rules ------------------------------------------------------------------

board::BoardRulesState frmMain::rulesState() const
{
    const scoring::BoardModel& b = m_engine->board();
    board::BoardRulesState s;
    for (int i = 1; i <= scoring::SPOT_LAST; ++i) {
        board::RunnerLabelState& l = s.lblOff[size_t(i)];
        l.visible = b.lblOff[size_t(i)].visible;
        l.seq = leading16(b.lblOff[size_t(i)].tag);
        l.caption = b.lblOff[size_t(i)].caption;
    }
    s.iPlayEntryState = b.iPlayEntryState;
    s.iPendingTarget = b.iPendingTarget;
    s.bPlayWriterBusy = b.bPlayWriterBusy;
    s.giBatterSeq = m_engine->game().giBatterSeq;
    s.lblStatus = b.lblStatus;
    s.gbPlayPanelOpen = m_engine->playPanelOpen();
    return s;
}

board::PlateLabels frmMain::plateLabels() const
{
    return {lblBase[2]->x(), lblBase[2]->width(), lblOff[2]->width()};
}

// ---- Runner drags and drops ---------------------------------------------------------------------------

bool frmMain::runnerLabelEvent(qint16 index, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    QLabel* label = lblOff[size_t(index)];
    const QPointF onSurface = label->mapTo(m_surface, me->position());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The drag starts at once; the label itself gets no clicks.
        if (me->button() == Qt::LeftButton && label->isVisible()) {
            m_dragSource = index;
            m_dragGrab = me->position().toPoint();
            m_dragOutline->setGeometry(label->geometry());
            m_dragOutline->show();
            m_dragOutline->raise();
        }
        return true;
    case QEvent::MouseMove:
        if (m_dragSource != 0) {
            m_dragOutline->move(onSurface.toPoint() - m_dragGrab);
        } else if (me->buttons() == Qt::NoButton) {
            lblOff_MouseMove(index);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragSource != 0 && me->button() == Qt::LeftButton) {
            endRunnerDrag(onSurface);
        }
        return true;
    default:
        return false;
    }
}

void frmMain::cancelRunnerDrag()
{
    m_dragSource = 0;
    if (m_dragOutline) {
        m_dragOutline->hide();
    }
}

void frmMain::endRunnerDrag(const QPointF& at)
{
    const qint16 source = m_dragSource;
    cancelRunnerDrag();
    const QPoint p = at.toPoint();
    if (!m_surface->rect().contains(p)) {
        return; // dropped off the board
    }
    const auto x = float(p.x());
    const auto y = float(p.y());
    QWidget* under = m_surface->childAt(p);
    // A base or home plate takes the drop wherever it is drawn, also beyond its label; only the labels
    // that show through (the base labels and the fielders' numbers) may lie over it there.
    if (!under || indexOf(lblBase, under) || indexOf(lblDef, under)) {
        if (const qint16 spot = m_drawnBases.spotAt(at)) {
            lblBase_DragDrop(spot, source, x, y);
            return;
        }
    }
    if (!under) {
        Form_DragDrop(source, x, y);
        return;
    }
    for (QWidget* w = under; w && w != m_surface; w = w->parentWidget()) {
        for (qint16 i = 3; i <= 6; ++i) {
            if (w == lblBase[size_t(i)]) {
                lblBase_DragDrop(i, source, x, y);
                return;
            }
        }
        if (const qint16 i = indexOf(lblOff, w)) {
            lblOff_DragDrop(i, source, x, y);
            return;
        }
        if (indexOf(lblDugout, w) || w == ssBattingOrder || w == ssDefense || w == lblOutLeft || w == lblOutRight) {
            outDrop(source);
            return;
        }
    }
    // Any other control (the Out button included) takes no drop.
}

void frmMain::Form_DragDrop(qint16 source, float x, float y)
{
    carryOut(board::boardDrop(rulesState(), m_field.ptSpot, source, x, y, plateLabels()));
}

void frmMain::lblBase_DragDrop(qint16 index, qint16 source, float x, float y)
{
    Q_UNUSED(y);
    carryOut(board::baseRule(rulesState(), index, source, x, plateLabels()));
}

void frmMain::lblOff_DragDrop(qint16 index, qint16 source, float x, float y)
{
    Q_UNUSED(y);
    carryOut(board::runnerLabelDrop(rulesState(), index, source, x, plateLabels()));
}

void frmMain::outDrop(qint16 source)
{
    carryOut(board::outRule(rulesState(), source));
}

void frmMain::carryOut(const board::DropDecision& decision)
{
    using board::DropOutcome;
    scoring::BoardModel& b = m_engine->board();
    const board::PlateLabels plate = plateLabels();
    switch (decision.outcome) {
    case DropOutcome::Nothing:
        break;
    case DropOutcome::Hint:
        fmExplain(decision.text, STYLE_BOLD);
        break;
    case DropOutcome::Message:
        platform::msgBox(decision.text);
        break;
    case DropOutcome::BatterUp: {
        // He stands on the side his Bats value names (the board places him by sBatterBats).
        const qint16 slot
            = m_engine->game().giHalf == 1 ? m_engine->game().giVisitorBatterSlot : m_engine->game().giHomeBatterSlot;
        b.sBatterBats = b.ssBattingOrder.textMatrix(slot, scoring::LINEUP_BATS);
        runCommand(QStringLiteral("Batter Up"),
            [this] { m_engine->fmMoveRunner(0, scoring::SPOT_DUE_UP, scoring::SPOT_AT_BAT, false); });
        break;
    }
    case DropOutcome::BatterLeftOfPlate:
        lblOff[2]->move(plate.plateLeft - plate.batterWidth, lblOff[2]->y());
        break;
    case DropOutcome::BatterRightOfPlate:
        lblOff[2]->move(plate.plateLeft + plate.plateWidth, lblOff[2]->y());
        break;
    case DropOutcome::Play: {
        const qint16 from = decision.fromSpot;
        const qint16 to = decision.toSpot;
        runCommand(QStringLiteral("Play"), [this, from, to] { m_engine->fmDoPlay(from, to); });
        break;
    }
    }
}

// ---- Hit location ---------------------------------------------------------------------------------------

bool frmMain::baseLabelEvent(qint16 index, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressedBase = index;
        if (index == 6) {
            // A drag from home plate towards the fielder who took the ball.
            m_hitDragStart = me->globalPosition().toPoint();
            m_bHitDrag = true;
            m_engine->board().iHitLocation = 0;
        }
        return true;
    case QEvent::MouseMove:
        if (m_bHitDrag) {
            hitDragMove(me->globalPosition().toPoint());
        }
        return true;
    case QEvent::MouseButtonRelease: {
        m_bHitDrag = false;
        const bool click = me->button() == Qt::LeftButton && m_pressedBase == index
            && lblBase[size_t(index)]->rect().contains(me->position().toPoint());
        m_pressedBase = 0;
        if (click) {
            fmExplain(QStringLiteral("Click the \"On Deck\" batter to make him \"At Bat\""), STYLE_BOLD);
        }
        return true;
    }
    default:
        return false;
    }
}

void frmMain::hitDragMove(const QPoint& globalPos)
{
    const QRect plate = lblBase[2]->geometry();
    const QPoint start(int(platform::roundHalfEven(plate.left() + plate.width() / 2.0)),
        int(platform::roundHalfEven(plate.top() + plate.height() / 2.0)));
    // The line follows the pointer one to one from the centre of the plate.
    const QPoint end = start + (globalPos - m_hitDragStart);
    lneBallHitTo->setLine(QLine(start, end));
    lneBallHitTo->show();
    lneBallHitTo->raise();
    m_engine->board().lneBallHitToVisible = true;

    scoring::BoardModel& b = m_engine->board();
    std::array<QRect, 11> fielders;
    // The fielders on the field are labels 1..n, n the highest one shown; nine before any is shown.
    int fielderCount = 0;
    for (int i = 1; i <= scoring::FIELDER_COUNT; ++i) {
        fielders[size_t(i)] = lblDef[size_t(i)]->geometry();
        if (b.lblDef[size_t(i)].visible) {
            fielderCount = i;
        }
    }
    if (fielderCount == 0) {
        fielderCount = scoring::FIELDER_COUNT - 1;
    }
    const board::NearestFielder nearest = board::nearestFielder(fielders, fielderCount, {end.x(), end.y()});
    b.iHitLocation = board::hitLocationAfterMove(b.iHitLocation, nearest, lblDef[1]->width());
    fmExplain(QStringLiteral("Drag to where the batter hit the ball"), STYLE_SUBTLE);
}

void frmMain::hideHitLine()
{
    if (lneBallHitTo) {
        lneBallHitTo->hide();
    }
}

// ---- Hover hints --------------------------------------------------------------------------------------

namespace {

// The name in a line-up grid of the player wearing the jersey, searched by the jersey as typed.
QString nameByJersey(const platform::Grid* grid, const QString& jersey)
{
    for (int r = 1; r < grid->rows(); ++r) {
        if (grid->textMatrix(r, scoring::LINEUP_NUM).trimmed() == jersey.trimmed()) {
            return grid->textMatrix(r, scoring::LINEUP_NAME);
        }
    }
    return QString();
}

} // namespace

void frmMain::lblOff_MouseMove(qint16 index)
{
    const QString caption = lblOff[size_t(index)]->text();
    const QString key = u'O' + caption;
    if (key == m_hintKey) {
        return; // already shown
    }
    m_hintKey = key;
    fmExplain(caption + QStringLiteral(": ") + nameByJersey(ssBattingOrder, caption), STYLE_SUBTLE);
}

void frmMain::lblDef_MouseMove(qint16 index)
{
    const QString caption = lblDef[size_t(index)]->text();
    const QString key = u'D' + caption;
    if (key == m_hintKey) {
        return;
    }
    m_hintKey = key;
    fmExplain(caption + QStringLiteral(": ") + nameByJersey(ssDefense, caption), STYLE_SUBTLE);
}

void frmMain::lblDugout_MouseMove()
{
    fmExplain(QStringLiteral("Drop player here to mark player OUT"), STYLE_BOLD);
}

void frmMain::Form_MouseMove()
{
    if (m_engine->playPanelOpen()) {
        if (m_playStep) {
            m_playStep->activatePanel();
        }
        return;
    }
    if (!lblExplain->text().isEmpty()) {
        fmExplain(QString(), STYLE_CLEAR);
    }
}

// ---- Clicks on fielders and the pitcher grids -------------------------------------------------------------

bool frmMain::fielderLabelEvent(qint16 index, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedFielder = me->button() == Qt::LeftButton ? index : qint16(0);
        return true;
    case QEvent::MouseButtonRelease: {
        const bool click = me->button() == Qt::LeftButton && m_pressedFielder == index
            && lblDef[size_t(index)]->rect().contains(me->position().toPoint());
        m_pressedFielder = 0;
        if (click) {
            lblDef_Click(index);
        }
        return true;
    }
    case QEvent::MouseMove:
        if (me->buttons() == Qt::NoButton) {
            lblDef_MouseMove(index);
        }
        return true;
    default:
        return false;
    }
}

void frmMain::lblDef_Click(qint16 index)
{
    const qint32 id = leading32(m_engine->board().lblDef[size_t(index)].tag);
    if (m_engine->playPanelOpen()) {
        // The fielder's position goes into the open play panel (its fielder box, or its error box
        // while that has the focus): 6, 4, 3 clicked make 6-4-3.
        if (m_playStep) {
            m_playStep->addFielder(index);
        }
        return;
    }
    if (APPGLOB::giDisplayStats != 1) {
        openPlayer(id);
        return;
    }
    openSeasonStats(id, QStringLiteral(" Player/Season Stats "));
}

void frmMain::openPlayer(qint32 playerId)
{
    if (const auto open = opener(&board::Windows::openPlayer)) {
        runCommand(QStringLiteral("frmPlayer"), [&open, playerId] { open(playerId); });
    }
}

void frmMain::openSeasonStats(qint32 playerId, const QString& caption)
{
    if (const auto open = opener(&board::Windows::openSeasonStats)) {
        runCommand(QStringLiteral("frmNewStat"), [&open, playerId, &caption] { open(playerId, caption); });
    }
}

void frmMain::pitcherGrid_Click(platform::Grid* grid, int row, int col)
{
    if (row < grid->fixedRows() || grid->textMatrix(row, col).trimmed().isEmpty() || m_engine->playPanelOpen()) {
        return;
    }
    const QString name = grid->textMatrix(row, scoring::PITCH_NAME);
    const bool visitor = grid == grdAwayPitch;
    const auto& totals = m_engine->board().iPitcherTotals;
    const auto total = [&totals, row](size_t element) {
        const std::vector<qint16>& v = totals[element];
        return size_t(row) < v.size() ? v[size_t(row)] : qint16(0);
    };
    const qint16 walks = total(visitor ? 2 : 0);
    const qint16 strikeouts = total(visitor ? 3 : 1);
    const QString crlf = QStringLiteral("\r\n");
    platform::msgBox(QStringLiteral("Stats for ") + name + crlf + QStringLiteral("         Walks: ")
            + QString::number(walks) + crlf + QStringLiteral("   Strikeouts: ") + QString::number(strikeouts) + crlf
            + QStringLiteral("                   Hits: (Coming Soon!)") + crlf
            + QStringLiteral("       Earned Runs: (Coming Soon!)") + crlf
            + QStringLiteral("   Unearned Runs: (Coming Soon!)"),
        platform::MsgButtons::Ok,
        platform::MsgIcon::None,
        QStringLiteral("Pitching Stats"));
}

// ---- Play log ------------------------------------------------------------------------------------------

// A double click on a logged play opens the play editor on its row; a finalized game keeps its plays.
void frmMain::lstPlayLog_DblClick()
{
    if (m_engine->gameStatus() == scoring::GameStatus::Final) {
        platform::msgBox(QStringLiteral("Game already finalized - editing not allowed."));
        return;
    }
    const scoring::PlayLogList& log = m_engine->board().lstPlayLog;
    const int index = lstPlayLog->currentRow();
    if (m_engine->playPanelOpen() || index < 0 || index >= log.count() || !log.item(index).hasItemData) {
        return;
    }
    if (const auto open = opener(&board::Windows::editPlay)) {
        const qint64 playId = log.item(index).itemData;
        runCommand(QStringLiteral("Edit Play"), [&open, playId] { open(playId); });
    }
}

// ---- Line-up grid clicks, deferred ----------------------------------------------------------------------

bool frmMain::lineupGridEvent(platform::Grid* grid, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        lineupGrid_MouseUp(grid, static_cast<QMouseEvent*>(event)->button());
    }
    return false;
}

void frmMain::lineupGrid_MouseUp(platform::Grid* grid, Qt::MouseButton button)
{
    const bool offense = grid == ssBattingOrder;
    const int row = grid->row();
    if (button == Qt::RightButton) {
        // The at-bat recap; also while the play panel is open.
        if (row != 0) {
            m_tmrClick = {offense ? QStringLiteral("R_OFFENSE") : QStringLiteral("R_DEFENSE"), 0, {}, row};
            tmrClick->start();
        }
        return;
    }
    if (button != Qt::LeftButton || m_engine->playPanelOpen() || APPGLOB::gbStatViewOpen || row == 0) {
        return;
    }
    const QString idText = grid->textMatrix(row, scoring::LINEUP_ID);
    if (idText.isEmpty() || (offense && platform::val(idText) <= 0)) {
        return;
    }
    const qint32 id = leading32(idText);
    const QString side = offense ? QStringLiteral("OFFENSE") : QStringLiteral("DEFENSE");
    if (APPGLOB::giDisplayStats != 1) {
        m_tmrClick = {QStringLiteral("L_") + side + QStringLiteral("_FRMPLAYER"), id, {}, 0};
    } else {
        m_tmrClick = {QStringLiteral("L_") + side + QStringLiteral("_FRMNEWSTAT"),
            id,
            QStringLiteral(" Player/Season Stats - ") + grid->textMatrix(row, scoring::LINEUP_NAME),
            0};
    }
    tmrClick->start();
}

void frmMain::tmrClick_Timer()
{
    tmrClick->stop();
    if (m_animating) {
        tmrClick->start(); // after the runner has run
        return;
    }
    const DeferredClick click = m_tmrClick;
    const QString& tag = click.tag;
    platform::Grid* clicked = nullptr;
    if (tag == u"R_DEFENSE" || tag == u"R_OFFENSE") {
        if (const auto open = opener(&board::Windows::openAtBatRecap)) {
            const board::Lineup lineup = tag == u"R_OFFENSE" ? board::Lineup::Offense : board::Lineup::Defense;
            runCommand(QStringLiteral("frmBat"), [&open, lineup, &click] { open(lineup, click.row); });
        }
        return;
    }
    if (tag == u"L_DEFENSE_FRMNEWSTAT" || tag == u"L_OFFENSE_FRMNEWSTAT") {
        openSeasonStats(click.playerId, click.caption);
        clicked = tag.contains(u"DEFENSE") ? ssDefense : ssBattingOrder;
    } else if (tag == u"L_DEFENSE_FRMPLAYER" || tag == u"L_OFFENSE_FRMPLAYER") {
        openPlayer(click.playerId);
        clicked = tag.contains(u"DEFENSE") ? ssDefense : ssBattingOrder;
    }
    if (clicked) {
        // No cell stays selected, and the pointer is the arrow again.
        clicked->setSelStartCol(1);
        clicked->setSelEndCol(0);
        if (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
    }
}

// ---- Keyboard --------------------------------------------------------------------------------------------

bool frmMain::keyEvent(QKeyEvent* event, bool shortcutOverride)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (shortcutOverride) {
        // The menus keep their access keys, except the File menu's Alt+F, which is the Foul
        // button's while Foul can be pressed (F10 opens the File menu). A disabled Foul button
        // leaves Alt+F to the File menu.
        const bool alt = mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
        if (alt) {
            const bool foulTakesAltF = cmdFoul->isEnabled() && cmdFoul->isVisible();
            const QList<QAction*> menus = menuBar()->actions();
            for (QAction* menu : menus) {
                if ((menu == mnuFile->menuAction() && foulTakesAltF) || !menu->isEnabled() || !menu->isVisible()) {
                    continue;
                }
                const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
                if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key)) {
                    Form_KeyDown(key, mods);
                    m_keyHandledAtOverride = key;
                    return false; // the menu bar opens the menu
                }
            }
        }
        // Every other key comes to the board as a key press, not as a shortcut.
        event->accept();
        return true;
    }
    if (m_keyHandledAtOverride != 0 && m_keyHandledAtOverride == key) {
        m_keyHandledAtOverride = 0;
        return true;
    }
    m_keyHandledAtOverride = 0;
    Form_KeyDown(key, mods);
    return true; // the focused control never sees the key-down
}

void frmMain::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const board::BoardRulesState state = rulesState();
    if (state.bPlayWriterBusy) {
        return;
    }
    if (key == Qt::Key_F10 && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (mnuFile->menuAction()->isEnabled()) {
            menuBar()->setActiveAction(mnuFile->menuAction());
        }
        return;
    }
    const board::KeyAction action = board::formKeyDown(state, key, modifiers);
    if (endsRunnerDrag(action)) {
        cancelRunnerDrag();
    }
    switch (action.outcome) {
    case board::KeyOutcome::Drop: {
        const QLabel* target = lblOff[size_t(action.target)];
        lblOff_DragDrop(action.target, action.source, float(target->x() + 8), float(target->y() + 8));
        break;
    }
    case board::KeyOutcome::Out:
        outDrop(action.source);
        break;
    case board::KeyOutcome::Command:
        runBoardCommand(action.command);
        break;
    case board::KeyOutcome::Nothing:
        break;
    }
    if (action.parkFocus) {
        txtSomewhereToGetFocus->setFocus();
    }
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier)) {
        pressAccessKey(key);
    }
}

// The play buttons' access keys ("&Ball" Alt+B, "&Strike" Alt+S, "&Foul" Alt+F, "S&ubst" Alt+U,
// "&Out" Alt+O), pressed here rather than by the window system so that a quick repeat is not
// merged into one click and Foul takes Alt+F before the File menu.
bool frmMain::pressAccessKey(int key)
{
    for (QPushButton* b : {cmdBall, cmdStrike, cmdFoul, cmdSubstitute, cmdOut}) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key)) {
            if (b->isEnabled() && b->isVisible()) {
                cancelRunnerDrag(); // a pitch may bring up a play, the Subst button opens its window
                b->click();
            }
            return true;
        }
    }
    return false;
}

void frmMain::runBoardCommand(board::BoardCommand command)
{
    using board::BoardCommand;
    switch (command) {
    case BoardCommand::Undo:
        mnuUndo_Click();
        break;
    case BoardCommand::Comments:
        mnuComments_Click();
        break;
    case BoardCommand::SkipBatter:
        mnuPlaySkip_Click();
        break;
    case BoardCommand::Offense:
        mnuBattingOrder_Click();
        break;
    case BoardCommand::Defense:
        mnuDefense_Click();
        break;
    case BoardCommand::PlayLog:
        mnuPlaylog_Click();
        break;
    case BoardCommand::PitcherStats:
        mnuWinPitcher_Click();
        break;
    case BoardCommand::ScoreBoard:
        mnuScoreBoard_Click();
        break;
    case BoardCommand::None:
        break;
    }
}
