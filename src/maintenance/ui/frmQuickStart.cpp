/*
 * Builds the quick start guide: a read-only text panel on the left and a tree of checkable steps
 * filling the rest. The tree is filled once from STEPS in Form_Load, each item keyed by KEY_ROLE;
 * fitToSteps widens the window for the steps, and Form_Load then places it beside the board or
 * below the board's menu bar. Every show and activation re-reads the done-state of each key from
 * the database and the current game and sets the boxes. A click on a step looks up its key in
 * explanation() and shows the text in the panel. Closing re-centres the board and deletes the
 * guide.
 */
#include "maintenance/ui/frmQuickStart.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "frame/ui/AppGlobUi.h"
#include "maintenance/QuickStartStatus.h"
#include "platform/Twips.h"

namespace {

// Each tree item keeps its step key under this role; node(), fmEvalStatus and the click handler
// all find steps by it.
constexpr int KEY_ROLE = Qt::UserRole;
// The starting size in twips, turned into pixels in the constructor; fitToSteps may widen it and
// Form_Load may give it the board's height.
constexpr int GUIDE_WIDTH_TWIPS = 9000;
constexpr int GUIDE_HEIGHT_TWIPS = 7245;
// Kept between the explanation and the tree, and when the board and the guide are centred side by
// side.
constexpr int GAP_PIXELS = 5;
// The guide made shorter to stay below the board's menu bar keeps at least this height.
constexpr int SHORTEST_HEIGHT = 120;
// The explanation panel's width in average characters: wide enough for a few words a line.
constexpr int EXPLAIN_CHARS = 26;

// A step's parent must come earlier in STEPS, because Form_Load finds the parent with node() among
// the items already made.
struct Step
{
    const char* key;
    const char* parent; // "" for a top-level step
    const char* text;
    bool expanded;
};

// The steps in the order they are added.
const Step STEPS[] = {
    {"LG", "", "Create Leagues", true},
    {"LG-HowTo", "LG", "Select \"League Information\" from the \"League\" menu, then add leagues.", false},
    {"TM", "", "Create Teams", true},
    {"TM-HowTo", "TM", "Select \"Create/Edit Teams\" from the \"League\" menu, then add teams", false},
    {"TM-Rost", "TM", "Select \"Player Roster\" from the \"Team Information\" window's \"Edit\" menu", false},
    {"TM-Opp", "TM", "If only tracking your team's stats, create a dummy team named \"Opponent\"", false},
    {"GM", "", "Schedule Games", true},
    {"GM-HowTo", "GM", "Select \"Create/Edit/Select Games\" from the \"Game\" menu, then add games", false},
    {"CG", "", "Select a Current Games", true},
    {"CG-HowTo", "CG", "In the \"Game Information\" window, double-click on the Scheduled game", false},
    {"SG", "", "Score A Game", true},
    {"SG-HowTo", "SG", "In the \"Game Information\" window, Select a \"Current Game\"", false},
    {"SG-Start", "SG", "Selct \"Start\" on the \"Game\" menu to start scoring this game", false},
    {"SG-Plays", "SG", "Enter plays by dragging players to bases, or to dugouts (to mark an \"out\")", false},
    {"EG", "", "Alternative: Enter Game Results Instead of Scoring the Whole Game", false},
    {"EG-Stats",
        "EG",
        "Select \"Edit -> View/Edit Player Stats\" on the \"Game Information\" window to enter results",
        false},
};

// Joins the parts with line feeds; an empty part gives an empty line between paragraphs.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts) {
        out << QString::fromUtf8(p);
    }
    return out.join(u'\n');
}

// The explanation of a step; empty for a key that has none of its own (the node's text is shown).
QString explanation(const QString& key, const QString& nodeText)
{
    // Matched by exact key. A top-level step mostly has its own heading and text; some sub-steps
    // show only their node text, and any other key gives an empty string, which leaves the panel
    // unchanged.
    if (key == u"LG") {
        return lines({"Create Leagues",
            "",
            "In Tallyvane, your teams are grouped into \"Leagues\".  ",
            "This can help you organize the teams whose games you are scoring, but is not restrictive: Any team in "
            "any league can play any other team in any other league at any time.",
            "",
            "You must, however, create at least one league in which your teams will be members. ",
            "Select the sub-step for explanation on how to create leagues."});
    }
    if (key == u"LG-HowTo") {
        return lines({"Open the \"League\" menu, then click \"League Information\". This will make the \"League "
                      "Information\" window appear.",
            "",
            "Type a name into the \"League Name\" field, and type a number into the \"Innings/Game\" field, and type "
            "any comments you want into the \"Comments\" field.",
            "",
            "Finally, click \"Save Changes\" to save the new League.",
            "",
            "Click \"Close\" when you are done."});
    }
    if (key == u"TM") {
        return lines({"Create Teams",
            "",
            "In Tallyvane, you must have at least two teams to score a game. ",
            "If you only really care about YOUR team's statistics, you can create a second, dummy team called "
            "whatever you want, and schedule all games as against that one team.",
            "",
            "See the sub-steps for details on creating teams."});
    }
    if (key == u"TM-HowTo") {
        return lines({"Open the \"League\" menu, then click \"Create/Edit Teams\".This will open the \"Team "
                      "Information\" window.",
            "",
            "Fill in the appropriate fields.",
            "You can click the colored squares to select the Team's colors.",
            "",
            "Click \"Save Changes\" to save the new team."});
    }
    if (key == u"TM-Rost") {
        return lines({"Each team in Tallyvane, that you are scoring games for, needs to have players on it.  To "
                      "create a team's \"Roster\" (or list of players), Just: ",
            "",
            "Open the \"League\" menu, click \"Create/Edit Teams\", then in the \"Team Information\" window, click the "
            "team's name on the left, then open the \"Edit\" menu, and click \"Player Roster\".",
            "",
            "The \"Player Information\" window will appear.",
            "For each player on the team, fill in the appropriate fields, and click \"Save Changes\" to save the new "
            "player."});
    }
    if (key == u"TM-Opp") {
        return lines({"If you only really care about YOUR team's statistics, you can create a second, dummy team "
                      "called whatever you want, and schedule all games as against that one team.",
            "",
            "So, Open the \"League\" menu, then click \"Create/Edit Teams\", and add at least one more team.  Be sure "
            "to fill in dummy names for this team's roster, too."});
    }
    if (key == u"GM") {
        return lines({"Schedule Games",
            "",
            "Before scoring a game (or even entering game results), you need to have a game... so you need to add "
            "games to the Tallyvane schedule.",
            "",
            "For details on how to do this, see the sub-steps."});
    }
    if (key == u"GM-HowTo") {
        return lines({"Open the \"Game\" menu, then click \"Create/Edit/Select Games\".",
            "",
            "The \"Game Information\" window will appear.  Enter a date (in the format MM/DD/YYYY) and a time (in any "
            "format), then select the home and visitor teams from the lists.",
            "",
            "Don't enter anything in the \"R\", \"H\" & \"E\" boxes unless the game has been completed already and you "
            "only want to enter results. ",
            "",
            "Click \"Save\" to save the new game.  Do this for all the games in your schedule."});
    }
    if (key == u"CG") {
        return lines({"Select a Current Game",
            "",
            "To start scoring a game, you must first make that game current.",
            "",
            "The \"Current Game\" is the game that is loaded in the main Tallyvane window."});
    }
    if (key == u"SG") {
        return QStringLiteral("Score A Game");
    }
    if (key == u"EG") {
        return lines({"Enter Game Results",
            "Instead of scoring a game, you can simply enter the results. (Team Scores, Runs, Player Statistics, etc)",
            "Click the next step for a detailed explanation of how to do this."});
    }
    if (key == u"EG-Stats") {
        return nodeText + QStringLiteral("To do this, go to the Game Information window, select the game in the list");
    }
    if (key == u"CG-HowTo" || key == u"SG-HowTo" || key == u"SG-Start" || key == u"SG-Plays") {
        return nodeText;
    }
    return {};
}

} // namespace

// m_board is held through QPointer, so it reads as null once the board is destroyed, and every use
// below checks it.
frmQuickStart::frmQuickStart(QWidget* board, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_board(board)
{
    setObjectName(QStringLiteral("frmQuickStart"));
    setWindowTitle(QStringLiteral("Quick Start"));
    // The guide deletes itself on close, so an owner must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(platform::twipsToPixels(GUIDE_WIDTH_TWIPS), platform::twipsToPixels(GUIDE_HEIGHT_TWIPS));

    txtExplain = new QPlainTextEdit(this);
    txtExplain->setObjectName(QStringLiteral("txtExplain"));
    txtExplain->setReadOnly(true);
    txtExplain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExplain->setFrameShape(QFrame::NoFrame);
    // The panel takes the window's background colour, so the text reads as part of the window
    // rather than as an input field.
    QPalette pal = txtExplain->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    txtExplain->setPalette(pal);

    treSteps = new QTreeWidget(this);
    treSteps->setObjectName(QStringLiteral("treSteps"));
    treSteps->setHeaderHidden(true);
    treSteps->setColumnCount(1);
    // Long step texts scroll sideways rather than being cut short.
    treSteps->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treSteps->header()->setStretchLastSection(false);
    // Only a click is handled; moving the current item with the keyboard does not change the
    // explanation.
    connect(treSteps, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treSteps_NodeClick(item); });

    // Fills, sizes and places the guide before it is first shown, so the placement can use the
    // final width.
    Form_Load();
}

void frmQuickStart::Form_Load()
{
    QTreeWidgetItem* lastTop = nullptr;
    const Step* lastTopStep = nullptr;
    // Steps come in order, so a top-level step's sub-steps follow it directly, and its expansion
    // is only set once the next top-level step starts, or after the loop for the last one.
    for (const Step& s : STEPS) {
        QTreeWidgetItem* item = nullptr;
        if (!*s.parent) {
            if (lastTop && lastTopStep->expanded) {
                lastTop->setExpanded(true);
            }
            item = new QTreeWidgetItem(treSteps);
            lastTop = item;
            lastTopStep = &s;
        } else {
            item = new QTreeWidgetItem(node(QString::fromLatin1(s.parent)));
        }
        item->setText(0, QString::fromUtf8(s.text));
        item->setData(0, KEY_ROLE, QString::fromLatin1(s.key));
        // Checkable but not auto-tristate: a parent's box does not follow its children, so every
        // step, parent or child, shows only the state for its own key. A user's click on a box is
        // overwritten at the next activation.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        item->setCheckState(0, Qt::Unchecked);
    }
    if (lastTop && lastTopStep->expanded) {
        lastTop->setExpanded(true);
    }
    // Sizing happens before placement, since placement reads the frame's width.
    fitToSteps();

    // Beside the board when both fit on the screen, the board moved left to make room; otherwise
    // at the screen's left edge, only centred vertically, but below the board's menu bar.
    QScreen* screen = m_board && m_board->screen() ? m_board->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Example: free area 1920 wide, board frame 1000 and guide frame 600 give 1600, which fits;
    // boardLeft = (1920 - 1000 - 600 - 5) / 2 = 157, so the board moves to x 157 and the guide to
    // x 1157, vertically centred and as tall as the board's client area.
    if (m_board && m_board->frameGeometry().width() + frameGeometry().width() <= area.width()) {
        const QRect board = m_board->frameGeometry();
        const int boardLeft = area.x() + (area.width() - board.width() - frameGeometry().width() - GAP_PIXELS) / 2;
        m_board->move(boardLeft, board.y());
        resize(width(), m_board->height());
        move(boardLeft + board.width(), area.y() + (area.height() - frameGeometry().height()) / 2);
    } else {
        // Only the horizontal position is set here; keepBelowMenuBar chooses the vertical one, and
        // m_placeByFrame asks for that to be done again once the guide has a frame.
        move(area.x(), y());
        m_placeByFrame = true;
        keepBelowMenuBar();
    }

    txtExplain->setPlainText(QStringLiteral(
        "These are the steps required to start using Tallyvane to score your Baseball / Softball games.\nWhen you have "
        "completed a step, it will appear checked in the tree to the right.\nClick on a step in the tree to see a more "
        "detailed explaination of it here"));
}

// Centred vertically on the screen's free area, but with the frame below the board's menu bar, which
// stays in reach, and shorter where the screen ends (not below the height of a few steps). Measured by
// the frame: the guide has none before it is shown, so it is placed again once the window manager has
// framed it, whatever the height of the title bar it added.
void frmQuickStart::keepBelowMenuBar()
{
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect frame = frameGeometry();
    int top = area.y() + (area.height() - frame.height()) / 2;
    const QMenuBar* bar = m_board ? m_board->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar) {
        // The bar's bottom edge in screen coordinates: the top of the board's client area plus the
        // bar's bottom mapped into the board.
        const int barBottom = m_board->geometry().top() + bar->mapTo(m_board, QPoint(0, bar->height())).y();
        if (top < barBottom) {
            top = barBottom;
            // Example: free area from 0 to 1080, frame 1050 high with a client area of 1020 gives
            // top 15; with the bar's bottom at 52, top becomes 52, frameExtra 30, room 1080 - 52 -
            // 30 = 998, and the guide is resized to 998.
            const int frameExtra = frame.height() - height();
            const int room = area.y() + area.height() - top - frameExtra;
            resize(width(), std::max(std::min(height(), room), SHORTEST_HEIGHT));
        }
    }
    // For a top-level widget, move() places the frame, so the x kept from the frame stays the
    // same.
    move(frame.x(), top);
}

void frmQuickStart::fitToSteps()
{
    // The window starts wide enough for the explanation to read a few words a line and for every
    // step text to show whole beside it (a vertical scroll bar included, for a short window).
    const int explainWidth = std::max(width() / 5, fontMetrics().averageCharWidth() * EXPLAIN_CHARS);
    // Measured on the steps open at the start; the collapsed alternative scrolls sideways when opened.
    treSteps->resizeColumnToContents(0);
    // Column width plus both tree frames, a scroll bar's width and the gap: a 400 pixel column, 1
    // pixel frames and a 17 pixel bar give 424, so the window needs 580 and keeps 600, unless the
    // screen's free width is smaller.
    const int treeWidth = treSteps->columnWidth(0) + 2 * treSteps->frameWidth()
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, treSteps) + GAP_PIXELS;
    QScreen* screen = m_board && m_board->screen() ? m_board->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() : explainWidth + treeWidth;
    resize(std::min(std::max(width(), explainWidth + treeWidth), widest), height());
    txtExplain->setGeometry(0, 0, explainWidth, height());
    // The tree takes the remaining width right of the panel; resizeEvent keeps its left edge there
    // from now on.
    treSteps->setGeometry(explainWidth, 0, width() - explainWidth, height());
}

QTreeWidgetItem* frmQuickStart::node(const QString& key) const
{
    // A depth-first walk over every item, top-level and nested; the first match wins, and an
    // unknown key gives null.
    for (QTreeWidgetItemIterator it(treSteps); *it; ++it) {
        if ((*it)->data(0, KEY_ROLE).toString() == key) {
            return *it;
        }
    }
    return nullptr;
}

void frmQuickStart::fmEvalStatus()
{
    // The ticks come from the global database and the current game's id and status, read each
    // time, so steps done in other windows show when the guide becomes active again.
    const frame::CurrentGameView game = frame::currentGame();
    const auto ticks = maintenance::quickStartTicks(APPGLOB::gDatabase, game.id, game.status);
    for (QTreeWidgetItemIterator it(treSteps); *it; ++it) {
        const bool done = ticks.value((*it)->data(0, KEY_ROLE).toString());
        (*it)->setCheckState(0, done ? Qt::Checked : Qt::Unchecked);
    }
}

void frmQuickStart::treSteps_NodeClick(QTreeWidgetItem* item)
{
    if (!item) {
        return;
    }
    // The item's own text is passed along for keys whose explanation is the node text itself.
    const QString text = explanation(item->data(0, KEY_ROLE).toString(), item->text(0));
    if (!text.isEmpty()) {
        txtExplain->setPlainText(text);
    }
}

bool frmQuickStart::event(QEvent* e)
{
    // Ticks are refreshed before the event reaches the base class, so they are current when the
    // activated window paints.
    if (e->type() == QEvent::WindowActivate) {
        fmEvalStatus();
    }
    // A deferred delete ends the guide inside QWidget::event: nothing of it may be read afterwards.
    const QPointer<frmQuickStart> alive(this);
    const bool result = QWidget::event(e);
    // A frame top above the client area top shows that the window manager has put a title bar on
    // the guide. The flag is cleared first, so the move and resize events caused by
    // keepBelowMenuBar do not place it again.
    if (alive && m_placeByFrame && isVisible() && frameGeometry().top() < geometry().top()) {
        m_placeByFrame = false;
        keepBelowMenuBar();
    }
    return result;
}

void frmQuickStart::showEvent(QShowEvent* e)
{
    // Re-ticked on show as well as on activation, as a window manager need not activate the guide.
    fmEvalStatus();
    QWidget::showEvent(e);
}

void frmQuickStart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The tree keeps its place and fills the rest; never a negative size (a minimised window).
    const QPoint at = treSteps->pos();
    treSteps->resize(std::max(0, width() - at.x()), std::max(0, height() - at.y()));
}

void frmQuickStart::closeEvent(QCloseEvent* e)
{
    // The board was moved aside when the guide was placed beside it; closing puts it back in the
    // centre, unless the board is gone.
    if (m_board) {
        APPGLOB::gmCenterForm(m_board);
    }
    QWidget::closeEvent(e);
}
