#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPrinter;
class QPushButton;
class QTextEdit;

// The support editor for a game's recorded plays: one Play row at a time in editable boxes, found
// by its id or as the first row of a game, stepped through with Next and Prev, written back with
// Save; a typed statement run on the working database; the game's plays printed; and a finalized
// game taken back out of the season ("Unfinalize"). Typed SQL runs only here and in the database
// browser, on the user's explicit action.
class frmTechSupp : public QDialog
{
    Q_OBJECT

public:
    // gameId: the game shown in the game window (its id in the top box; 0 leaves it empty).
    // loadGame: the board's game loader, called with the board's current game again (0 when it is
    // gone) after Save, a statement or Unfinalize.
    explicit frmTechSupp(qint32 gameId, std::function<void(qint32 gameId)> loadGame = {}, QWidget* parent = nullptr);

    // How Print Game reaches a printer: by default the system's print dialog; answers false when
    // the user cancelled. Tests set a PDF printer here.
    std::function<bool(QPrinter& printer)> choosePrinter;

    // The printout of a game's plays: the heading line, then one line per Play row in ID order.
    static QStringList fmPlayLines(qint32 gameId);

    // Copies the current row into the boxes.
    void fmFillRecord();

    QLineEdit* txtTopGameID = nullptr;
    QLineEdit* txtTopID = nullptr;
    QPushButton* cmdGoTo = nullptr;
    QPushButton* cmdPrintGame = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtGameID = nullptr;
    QLineEdit* txtCodes = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtNumber = nullptr;
    QLineEdit* txtBaseFrom = nullptr;
    QLineEdit* txtBaseTo = nullptr;
    QLineEdit* txtPosition = nullptr;
    QLineEdit* txtPlayerID = nullptr;
    QLineEdit* txtBattingOrder = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdUnfinalize = nullptr;
    QPushButton* Command1 = nullptr;
    QTextEdit* txtQuery = nullptr;
    QPushButton* cmdQuery = nullptr;

private:
    enum class Order
    {
        Table, // the table's own order (by ID)
        PrimaryKey, // by ID
        PlaysByGame, // by GameID, then ID
    };

    void cmdGoTo_Click();
    void step(bool forward);
    void cmdSave_Click();
    void cmdQuery_Click();
    void cmdPrintGame_Click();
    void cmdUnfinalize_Click();
    qint32 topGameId() const;
    // The play record's boxes in the order of the Play columns they show, ID first.
    std::array<QLineEdit*, 10> recordBoxes() const;
    void error(const QString& phrase, const QString& text);

    std::function<void(qint32)> m_loadGame;
    Order m_order = Order::Table;
    qint64 m_current = 0; // the current row's ID; 0 when there is none
};
