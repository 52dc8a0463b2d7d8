/*
 * A non-modal "Play Selection" panel that lets the scorekeeper pick one of the plays a
 * ScoringEngine offers for a runner moving between two board spots, along with fielder positions,
 * error positions and flags. The constructor lays the controls out at twip positions; Form_Load
 * then fills them from the PlayRequest and starts a 500 ms timer that has the engine blink the
 * runner at the from spot. OK checks the selection and the fielder text, builds PlayPanelBoxes and
 * stores the engine's playPanelAnswer. Cancel, Esc, the title-bar close and the destructor each
 * lead to unloaded(), which m_unloaded limits to one emission; answer() then holds the result or
 * nothing. An event filter on every child catches Delete and F1–F10, which clear or add fielder
 * positions in txtDefense or txtError, whichever m_errorFocus picks.
 */
#include "ingame/ui/frmPnlPlay.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Twips.h"
#include "scoring/PlayCodes.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/ScoringEngine.h"

namespace {

// The interval between calls to fmBlinkRunner.
constexpr int BLINK_MS = 500;

int px(int twips)
{
    return platform::twipsToPixels(twips);
}

void place(QWidget* w, int left, int top, int width, int height)
{
    // Every layout value below is in twips and is converted to pixels here, the rectangle as a
    // whole.
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QCheckBox* makeBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* makeText(QWidget* parent, const char* name, int maxLength)
{
    auto* text = new QLineEdit(parent);
    text->setObjectName(QLatin1String(name));
    // Typing stops at this many characters.
    text->setMaxLength(maxLength);
    return text;
}

// A label that only carries a value for the panel's handlers; never shown.
QLabel* makeCarrier(QWidget* parent, const char* name)
{
    auto* carrier = new QLabel(parent);
    carrier->setObjectName(QLatin1String(name));
    carrier->hide();
    return carrier;
}

// The spot a label carries as text ("2"); empty reads 0.
qint16 spotParameter(const QString& text)
{
    const double v = platform::val(text);
    // A value outside the qint16 range reads 0 rather than wrapping. Inside the range it is
    // rounded half to even, so 2.5 reads 2 and 3.5 reads 4. Form_Load writes these labels from
    // qint16 values, so they read back exactly.
    return v >= -32768 && v <= 32767 ? qint16(platform::roundHalfEven(v)) : qint16(0);
}

} // namespace

// The board is the panel's parent, so the panel goes when the board goes. It is also kept in
// m_board for placing the panel. Form_Load has to run after buildControls because it writes into
// the controls.
frmPnlPlay::frmPnlPlay(scoring::ScoringEngine& engine, const scoring::PlayRequest& request, QWidget* board)
    : QDialog(board)
    , m_engine(engine)
    , m_board(board)
{
    setObjectName(QStringLiteral("frmPnlPlay"));
    setWindowTitle(QStringLiteral("Play Selection"));
    setModal(false);
    buildControls();
    Form_Load(request);
}

frmPnlPlay::~frmPnlPlay()
{
    // Going away without OK or Cancel (its board closing) still ends the engine's wait. The board
    // model may be going too, so it is not touched.
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}

const std::optional<scoring::PlayAnswer>& frmPnlPlay::answer() const
{
    return m_answer;
}

void frmPnlPlay::buildControls()
{
    // The starting size is 3030 × 4605 twips; the caption check below can only widen it, never
    // narrow it.
    setFixedSize(px(3030), px(4605));

    lstPlay = new QListWidget(this);
    lstPlay->setObjectName(QStringLiteral("lstPlay"));
    place(lstPlay, 90, 45, 2850, 1620);

    Label5 = new QLabel(QStringLiteral("Defense:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    place(Label5, 125, 1700, 1000, 285);
    txtDefense = makeText(this, "txtDefense", 15);
    place(txtDefense, 1200, 1700, 1700, 285);

    chkError = makeBox(this, "chkError", QStringLiteral("&Error By:"));
    place(chkError, 125, 2050, 1065, 255);
    txtError = makeText(this, "txtError", 5);
    place(txtError, 1200, 2050, 810, 285);

    chkRBI = makeBox(this, "chkRBI", QStringLiteral("&RBI"));
    place(chkRBI, 125, 2400, 1250, 255);
    chkUnearned = makeBox(this, "chkUnearned", QStringLiteral("&Unearned Run"));
    place(chkUnearned, 1400, 2400, 1550, 255);
    chkWellHit = makeBox(this, "chkWellHit", QStringLiteral("&Well Hit"));
    place(chkWellHit, 125, 2750, 1250, 255);
    chkDoublePlay = makeBox(this, "chkDoublePlay", QStringLiteral("&Double Play"));
    place(chkDoublePlay, 1400, 2750, 1550, 255);
    chkClutch = makeBox(this, "chkClutch", QStringLiteral("C&lutch Op"));
    place(chkClutch, 125, 3100, 1250, 255);
    chkTriplePlay = makeBox(this, "chkTriplePlay", QStringLiteral("&Triple Play"));
    place(chkTriplePlay, 1400, 3100, 1550, 255);

    Label6 = new QLabel(QStringLiteral("Play Comment:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    place(Label6, 125, 3500, 2000, 200);
    txtComment = makeText(this, "txtComment", 25);
    place(txtComment, 125, 3700, 2820, 315);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    place(cmdOK, 408, 4100, 915, 435);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel, 1800, 4100, 915, 435);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    lblPlayerNo = makeCarrier(this, "lblPlayerNo");
    lblFrom = makeCarrier(this, "lblFrom");
    lblTo = makeCarrier(this, "lblTo");

    // A caption wider than its box in the font in use is not cut off: the box takes the width the
    // caption needs, and the panel grows when a box would pass its right edge.
    int right = width();
    for (QCheckBox* box : {chkError, chkRBI, chkUnearned, chkWellHit, chkDoublePlay, chkClutch, chkTriplePlay}) {
        if (box->sizeHint().width() > box->width()) {
            box->resize(box->sizeHint().width(), box->height());
        }
        // right follows the furthest box edge plus a 60-twip margin; it starts at the current
        // width, so the panel only grows.
        right = std::max(right, box->geometry().right() + px(60));
    }
    if (right > width()) {
        setFixedWidth(right);
    }

    // Tab goes from the list through the flags and the comment to the buttons, and reaches the
    // defense and error boxes last.
    setTabOrder(lstPlay, chkError);
    setTabOrder(chkError, chkRBI);
    setTabOrder(chkRBI, chkWellHit);
    setTabOrder(chkWellHit, chkClutch);
    setTabOrder(chkClutch, chkUnearned);
    setTabOrder(chkUnearned, chkDoublePlay);
    setTabOrder(chkDoublePlay, chkTriplePlay);
    setTabOrder(chkTriplePlay, txtComment);
    setTabOrder(txtComment, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtDefense);
    setTabOrder(txtDefense, txtError);

    // The panel sees every key before the focused control, and follows the focus of the boxes.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Only widgets that exist now get the filter; every control is created above this line.
        w->installEventFilter(this);
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmPnlPlay::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPnlPlay::cmdCancel_Click);
    connect(lstPlay, &QListWidget::itemDoubleClicked, this, &frmPnlPlay::lstPlay_DblClick);
    connect(chkError, &QCheckBox::clicked, this, &frmPnlPlay::chkError_Click);
    // The timer starts in Form_Load, not here.
    connect(Timer2, &QTimer::timeout, this, &frmPnlPlay::Timer2_Timer);
}

qint16 frmPnlPlay::fromSpot() const
{
    // The spot is read back from the hidden label that Form_Load filled.
    return spotParameter(lblFrom->text());
}

qint16 frmPnlPlay::toSpot() const
{
    return spotParameter(lblTo->text());
}

void frmPnlPlay::Form_Load(const scoring::PlayRequest& request)
{
    const qint16 from = request.fromBase;
    const qint16 to = request.toBase;
    APPGLOB::gmSetOnTop(this, true);
    if (m_board) {
        // At the board's right edge, below its scoreboard.
        const QWidget* grid = m_board->findChild<QWidget*>(QStringLiteral("GrdRHE"));
        const QRect frame = m_board->frameGeometry();
        // Right-aligned 50 twips inside the board's frame, and lowered by the height of the GrdRHE
        // child (0 if there is none) plus 2150 twips.
        move(frame.x() + frame.width() - width() - px(50), frame.y() + (grid ? grid->height() : 0) + px(500 + 1650));
    }

    const scoring::BoardModel& board = m_engine.board();
    // The jersey as the board shows it ("07", "A1"): jerseys are texts.
    lblPlayerNo->setText(from >= 1 && from <= scoring::SPOT_LAST ? board.lblOff[size_t(from)].caption : QString());
    lblFrom->setText(QString::number(from));
    lblTo->setText(QString::number(to));

    // The enabled state of these six flags depends only on the two spots; chkError, txtDefense and
    // txtError are left enabled.
    const scoring::PlayPanelEnabled enabled = scoring::playPanelEnabled(from, to);
    chkDoublePlay->setEnabled(enabled.doublePlay);
    chkTriplePlay->setEnabled(enabled.triplePlay);
    chkWellHit->setEnabled(enabled.wellHit);
    chkClutch->setEnabled(enabled.clutch);
    chkRBI->setEnabled(enabled.rbi);
    chkUnearned->setEnabled(enabled.unearned);

    for (const scoring::PlayOffer& offer : request.offered) {
        auto* item = new QListWidgetItem(offer.description, lstPlay);
        // The engine's playIndex is stored on the item, so OK sends that index and not the row
        // number.
        item->setData(Qt::UserRole, int(offer.playIndex));
    }
    if (lstPlay->count() > 0) {
        // With a row preselected, OK or Enter works at once; with an empty list, OK shows the
        // "Select play" message instead.
        lstPlay->setCurrentRow(0);
    }

    // The hit location is prefilled only when it is positive; otherwise the box starts empty.
    if (request.hitLocation > 0) {
        txtDefense->setText(QString::number(request.hitLocation));
    }

    // Fielder keys go to txtDefense until the error box is chosen.
    m_errorFocus = false;
    Timer2->start(BLINK_MS);
    lstPlay->setFocus();
}

void frmPnlPlay::Form_Unload()
{
    // Every way out can reach here, and the guard makes the rest run only once. Stopping the timer
    // before restoring the colours keeps a later tick from blinking the runner again. The panel is
    // hidden, not deleted.
    if (m_unloaded) {
        return;
    }
    m_unloaded = true;
    Timer2->stop();
    m_engine.fmRestoreRunnerColors(fromSpot());
    hide();
    emit unloaded();
}

void frmPnlPlay::Timer2_Timer()
{
    m_engine.fmBlinkRunner(fromSpot());
}

void frmPnlPlay::cmdOK_Click()
{
    const QList<QListWidgetItem*> selected = lstPlay->selectedItems();
    if (selected.isEmpty()) {
        // The message names the runner by the jersey held in lblPlayerNo.
        platform::msgBox(QStringLiteral("Select play for player ") + lblPlayerNo->text());
        return;
    }
    // Fielders the play could not credit are refused rather than stored as typed.
    const qint16 fielders = scoring::gameFielderCount();
    if (!scoring::isFielderText(txtDefense->text(), fielders)) {
        platform::msgBox(scoring::fielderTextMessage(fielders));
        txtDefense->setFocus();
        txtDefense->selectAll();
        return;
    }
    // The wait cursor is pushed and popped around the engine call alone, so each set has its
    // matching restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    scoring::PlayPanelBoxes boxes;
    boxes.playIndex = qint16(selected.first()->data(Qt::UserRole).toInt());
    boxes.fromBase = fromSpot();
    boxes.toBase = toSpot();
    boxes.defense = txtDefense->text();
    boxes.errors = txtError->text();
    boxes.error = chkError->isChecked();
    boxes.rbi = chkRBI->isChecked();
    boxes.wellHit = chkWellHit->isChecked();
    boxes.doublePlay = chkDoublePlay->isChecked();
    boxes.triplePlay = chkTriplePlay->isChecked();
    boxes.clutch = chkClutch->isChecked();
    boxes.unearned = chkUnearned->isChecked();
    boxes.comment = txtComment->text();
    // m_answer is written before Form_Unload emits unloaded(), so a listener can already read it.
    m_answer = scoring::playPanelAnswer(m_engine, boxes);
    QApplication::restoreOverrideCursor();
    Form_Unload();
}

void frmPnlPlay::cmdCancel_Click()
{
    // Clearing the answer means that a Cancel leaves answer() empty.
    m_answer.reset();
    Form_Unload();
}

void frmPnlPlay::reject()
{
    cmdCancel_Click();
}

void frmPnlPlay::lstPlay_DblClick()
{
    // A double-click on a play is the same as choosing it and pressing OK.
    cmdOK_Click();
}

void frmPnlPlay::chkError_Click()
{
    // The error text is cleared whether the box was ticked or unticked. Unticking leaves
    // m_errorFocus false, so fielders go back to txtDefense.
    txtError->clear();
    fmSetErrorFocus(true);
}

void frmPnlPlay::fmSetErrorFocus(bool wanted)
{
    // Error focus holds only while chkError is ticked: fmSetErrorFocus(true) on an unticked box
    // still gives false.
    m_errorFocus = chkError->isChecked() && wanted;
}

bool frmPnlPlay::errorFocus() const
{
    return m_errorFocus;
}

void frmPnlPlay::fmAddFielder(int position)
{
    // This goes by m_errorFocus alone, while fielderKeyBox also needs chkError ticked. Raising and
    // activating the panel afterwards triggers changeEvent, which moves focus to the list without
    // changing m_errorFocus.
    appendPosition(m_errorFocus ? txtError : txtDefense, position);
    raise();
    activateWindow();
}

void frmPnlPlay::appendPosition(QLineEdit* box, int position)
{
    // Positions build a dash-separated chain: "6", then "6-4", then "6-4-3".
    box->setText(box->text().isEmpty() ? QString::number(position) : box->text() + u'-' + QString::number(position));
}

QLineEdit* frmPnlPlay::fielderKeyBox() const
{
    return chkError->isChecked() && m_errorFocus ? txtError : txtDefense;
}

bool frmPnlPlay::Form_KeyDown(QKeyEvent* event)
{
    // Returns true when the key was used here, so the caller stops it going further.
    const int key = event->key();
    if (key == Qt::Key_Delete) {
        fielderKeyBox()->clear(); // never reaches the focused box
        return true;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        // F1..F10 map to positions 1..10, e.g. F6 gives 6. A key held with Shift, Ctrl or Alt is
        // left alone.
        const int position = key - Qt::Key_F1 + 1;
        if (!m_engine.board().lblDef[size_t(position)].visible) {
            return false; // nobody plays there: the key goes on
        }
        appendPosition(fielderKeyBox(), position);
        return true;
    }
    return false;
}

bool frmPnlPlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Any child's key press reaches Form_KeyDown before the child does; a consumed key is
        // swallowed.
        if (Form_KeyDown(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::ShortcutOverride: {
        // Delete and the function keys belong to the panel even in a text box.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // Accepting the override tells Qt that the widget wants Delete, so it arrives as a
            // KeyPress and the case above can take it.
            event->accept();
        }
        break;
    }
    case QEvent::FocusIn:
        // Focus on txtDefense or txtError chooses where fielder keys go. Focus on chkError chooses
        // the error box only when it is ticked.
        if (watched == txtDefense) {
            m_errorFocus = false;
        } else if (watched == txtError) {
            m_errorFocus = true;
        } else if (watched == chkError) {
            fmSetErrorFocus(true);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPnlPlay::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the dialog itself, with no child in between, are handled the same way.
    if (Form_KeyDown(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPnlPlay::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar counts as an unload with whatever answer is set: none unless OK
    // already ran.
    Form_Unload();
    event->accept();
}

void frmPnlPlay::changeEvent(QEvent* event)
{
    // Each time the panel becomes the active window, focus goes back to the play list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        lstPlay->setFocus(); // Form_Activate
    }
    QDialog::changeEvent(event);
}
