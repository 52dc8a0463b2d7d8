#pragma once

#include <functional>

#include <QMainWindow>

class QLabel;
class QLineEdit;

// The scoring board: the program's main window. For now it holds what start-up and shutdown need
// (caption, hint line, start-up size, the hidden game-id label and the close handling); the field,
// grids, buttons and menus are laid onto it by the board's own code.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up size: 9600 by 7200 twips asked, raised to the board's minimum of 9660 by 7245
    // twips, then centred on the screen.
    void fmStartupLayout();

    // The hint line: style "SUBTLE" (normal weight), "BOLD", or "CLEAR" (the line is emptied).
    void fmExplain(const QString& text, const QString& style);

    // Resumes a stored game at start-up. The game loader comes with the scoring engine; until then
    // there is no game to load and the board stays empty.
    void fmLoadGame(qint32 gameId);

    // Takes the current game off the board (an empty game-id label). Called while the database
    // is being closed, before it goes.
    void fmClearGame();

    // Whether a runner move is pending (a runner between bases whose play is not finished). The
    // scoring engine installs the test; while it answers true the board refuses to close.
    void setPendingMoveTest(std::function<bool()> test);

    // Minimum client size in twips.
    static constexpr int MIN_WIDTH_TWIPS = 9660;
    static constexpr int MIN_HEIGHT_TWIPS = 7245;

    QLabel* lblExplain = nullptr;
    QLabel* lblgameid = nullptr; // hidden: the current game's id
    QLineEdit* txtSomewhereToGetFocus = nullptr; // outside the client area; parks the keyboard focus

signals:
    // The board has closed for good (its database closed); the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHiddenControls();

    std::function<bool()> m_pendingMoveTest;
};
