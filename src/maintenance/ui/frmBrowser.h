#pragma once

#include <functional>

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;
class BrowserModel;

// The support window that looks straight into the working database: every table (the user's first,
// then SQLite's own) in a grid whose existing values can be corrected in place (read a page at a
// time as the grid scrolls, so that a table of millions of rows opens at once), and a box that runs
// a typed statement. A SELECT shows its rows (the first maintenance::TYPED_ROWS_KEPT, the caption
// saying when more were left unread); anything else is executed. A text that runs long can be
// stopped. Typed SQL runs only here and in the support editor, on the user's explicit action.
// Modeless; deletes itself when closed.
class frmBrowser : public QWidget
{
    Q_OBJECT

public:
    // loadGame: the board's game loader, called after a change to the data (a statement that is no
    // SELECT, a grid edit) with the board's current game again, or 0 when that game is gone.
    explicit frmBrowser(std::function<void(qint32 gameId)> loadGame = {}, QWidget* parent = nullptr);

    // Fills cboTables: the user tables, then SQLite's own ("sqlite_"), each in the database's order.
    void fmLoadTableList();

    QLabel* Label1 = nullptr;
    QComboBox* cboTables = nullptr;
    QPushButton* cmdClose = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* lblCaption = nullptr; // the grid's caption line
    QTextEdit* txtQuery = nullptr;
    QPushButton* cmdQuery = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cboTables_Click();
    void cmdQuery_Click();

    std::function<void(qint32)> m_loadGame;
    BrowserModel* m_rows = nullptr; // the rows of DBGrid1
};
