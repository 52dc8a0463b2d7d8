#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPoint>
#include <QString>

#include "support/ScriptedGame.h"

class QTemporaryDir;
class QTimer;
class QWidget;
class frmMain;
class frmPnlPlay;

namespace testsupport {
class ScopedMsgBoxScript;
}

namespace boardtest {

// One Play row as a test expects it.
struct Row
{
    QString codes;
    QString desc;
    qint64 num = 0;
    qint64 baseFrom = 0;
    qint64 baseTo = 0;
    qint64 pos = 0;
    QString playerId;
    qint64 battingOrder = 0;
};

// "" when the stored row is the expected one, else what differs.
QString rowDiff(const testsupport::ScriptedGame::PlayRow& actual, const Row& expected);

// The scoring board shown on the scripted fixture game, wired as the program wires it (the real play
// panel as the engine's play step, the Game menu commands, the backup window and the guide): mouse
// events go through the window system (hit-testing and the implicit mouse grab included), keys to
// the focused control. The runner animation is off unless a test turns it on.
class BoardWindowFixture : public QObject
{
    Q_OBJECT

public:
    BoardWindowFixture();
    ~BoardWindowFixture() override;

    // Builds the fixture game in a fresh folder; storage as the test needs.
    void setUp(testsupport::ScriptedGame::Storage storage = testsupport::ScriptedGame::Storage::Memory);
    // Shows the board on the game as it stands and makes it the active window.
    frmMain& showBoard();
    void tearDown();

    testsupport::ScriptedGame& game();
    scoring::BoardModel& model();
    frmMain& board();
    testsupport::ScopedMsgBoxScript& boxes();
    QString workDir() const;

    template <typename T> T* child(const QString& name) const;
    QWidget* widget(const QString& name) const;
    // A control array element by its old name and index: "lblOff", 2 is "lblOff(2)".
    QWidget* element(const char* name, int index) const;
    // The centre of a control, in the board window's coordinates.
    QPoint at(const QWidget* w) const;
    // A point of the bare field (no control under it) more than 60 pixels from every base, in the
    // board window's coordinates.
    QPoint bareGrass() const;

    // A press on `from`, two moves and a release at `to` (board window coordinates).
    void drag(const QWidget* from, QPoint to);
    void click(const QWidget* w, Qt::MouseButton button = Qt::LeftButton);
    void hover(QPoint to);
    // A key pressed on whatever has the focus in the board (the board itself when nothing has).
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Runs body once on the play panel as soon as it is open (the engine waits for it inside the
    // action that opened it); the panel is cancelled afterwards if body left it open.
    void onPanel(const std::function<void(frmPnlPlay&)>& body);
    int panelsSeen() const;
    // Picks a play by its text (a click on the entry), types the fielders, presses OK.
    static void choose(frmPnlPlay& panel, const QString& play, const QString& defense = {});

    // Player ids as text, by jersey.
    QString v(const char* jersey) const;
    QString h(const char* jersey) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<frmMain> m_board;
    QTimer* m_panelPoll = nullptr;
    int m_panelsSeen = 0;
};

template <typename T> T* BoardWindowFixture::child(const QString& name) const
{
    return qobject_cast<T*>(widget(name));
}

} // namespace boardtest
