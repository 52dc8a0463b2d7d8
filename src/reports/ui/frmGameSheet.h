#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dao {
class Database;
}

// "Preview Game Sheet": names the game (visitor vs home), lets the user change the title and subtitle
// of the sheet (the settings' report headings to begin with; the change is not stored) and writes the
// sheet on Preview. A successful or failed Preview closes the window; a game that no longer exists
// keeps it open after the message.
class frmGameSheet : public QDialog
{
    Q_OBJECT

public:
    frmGameSheet(dao::Database& db, qint32 gameId, const QString& info, QWidget* parent = nullptr);

    QLabel* lblInfo = nullptr;
    QLabel* lblID = nullptr; // the game id, out of sight
    QLabel* Label1 = nullptr;
    QLineEdit* txtCaption = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSubCaption = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdPrint_Click();

    dao::Database& m_db;
    qint32 m_gameId = 0;
};
