#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "games/Events.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Grid;
}

namespace games {
class EventWindows;
}

// "Event Manager": the events by name, the chosen event's name, comments and games (added through
// the picker frmEventGm, removed one at a time), its deletion, and the event statistics under
// "&Stats": Calc builds them, View shows them in the statistics viewer, Print hands them to the
// report entry of windows. Closing saves the event on display when it has a name.
class frmEvents : public QDialog
{
    Q_OBJECT

public:
    explicit frmEvents(std::shared_ptr<const games::EventWindows> windows = {}, QWidget* parent = nullptr);

    QListWidget* lstEvents = nullptr;
    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    platform::Grid* grdEvents = nullptr;
    QPushButton* cmdNewEvent = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAddGames = nullptr;
    QPushButton* cmdRemGame = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblID = nullptr; // the key of the event on display; empty for none saved
    QMenu* mnuStats = nullptr;
    QAction* mnuStatView = nullptr;
    QAction* mnuStatPrint = nullptr;
    QAction* mnuCalc = nullptr;

    // The game shown in a row of the games grid; 0 for a row without one.
    qint32 gameInRow(int row) const;

public slots:
    void lstEvents_Click();
    void cmdNewEvent_Click();
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdAddGames_Click();
    void cmdRemGame_Click();
    void cmdClose_Click();
    void mnuCalc_Click();
    void mnuStatView_Click();
    void mnuStatPrint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing saves the event on display when it has a name.
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    void fmSetButtons();
    void fmClearEvent();
    void reloadEvents();
    void fmFillEventList();
    void fmFillEventGames();
    bool fmSaveEvent(); // false when the save failed (and said so)
    void fmDeleteEvent();
    void grdEvents_RowColChange();
    bool eventChosen(); // says so when no event is on display and none is named
    qint32 eventId() const;
    bool nameBlank() const;

    std::shared_ptr<const games::EventWindows> m_windows;
    std::vector<games::EventRecord> m_events; // the list's entries, entry i is row i
    std::vector<qint32> m_gameIds; // the games grid's games, entry i is row i + 1
    // False after a failed fill of the games grid: the list is then not the event's, and a save
    // leaves the event's games as they are.
    bool m_gamesComplete = true;
    bool m_rowChangedByPress = false; // the list's row changed since its last click
    bool m_laidOut = false;
    bool m_closed = false;
};
