#pragma once

#include <functional>

#include <QDialog>

#include "exchange/EventImport.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The event import window: the user picks the folder that holds the event file "tallyexp.mdb",
// the window shows the event stored in it, and "&Import" brings its games into the working
// database in one unit. currentGameId is the game on the scoring board (0 = none); when the import
// replaced it, setGameIdLabel("") clears the board.
class frmImport : public QDialog
{
    Q_OBJECT

public:
    frmImport(qint32 currentGameId, std::function<void(const QString&)> setGameIdLabel, QWidget* parent = nullptr);

    // Closing drops the import's work tables.
    void reject() override;

    // Shows the event file of folder (Import enabled) or none (fields blank, Import disabled).
    void fmOpenExportFile(const QString& folder);

    QLabel* Label5 = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdFolder = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblName = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtNo = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtComments = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblProgress = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdFolder_Click();
    void cmdImport_Click();
    void showStep(const QString& text);

    qint32 m_currentGameId = 0;
    std::function<void(const QString&)> m_setGameIdLabel;
    QString m_path; // the event file of the chosen folder
    exchange::EventFileInfo m_info;
};
