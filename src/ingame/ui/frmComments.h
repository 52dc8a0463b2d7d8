#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The game's comments "Game Comments": the teams and date in the caption, the stored comments to
// edit. "&Ok" stores them and leaves the dialog open; "&Cancel" closes it without storing. A
// database failure is told with the action and the error; the typed text stays.
class frmComments : public QDialog
{
    Q_OBJECT

public:
    explicit frmComments(qint32 gameId, QWidget* parent = nullptr);

    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();

    qint32 m_gameId = 0;
};
