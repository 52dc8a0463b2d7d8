#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QDialog>
#include <QString>

#include "statistics/StatSets.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;

namespace dao {
class Recordset;
}

// The statistics viewer "Stats": the players a statement lists, each shown in four sets of values
// (batting, fielding, pitching, hit locations) with a few computed figures.
//
// The opener hands over a SELECT built from our own constants and ids whose rows carry StatsID and
// WholeName, a caption, and the mode: "No:StatsYTD" shows season or event rows read-only,
// "Yes:Stats" (game mode) lets the scorekeeper type corrected values over a game's rows, which are
// saved (statistics::fmSaveStats) when he leaves the player, the set or the window. The table after
// the colon must be Stats or StatsYTD; the window refuses any other. The window lists the players
// once it is shown; a statement without rows says "No Stats Available" and closes the window at
// once. APPGLOB::gbStatViewOpen is true while the window exists and has not closed.
class frmNewStat : public QDialog
{
    Q_OBJECT

public:
    frmNewStat(const QString& statement, const QString& caption, const QString& mode, QWidget* parent = nullptr);
    ~frmNewStat() override;

    QListWidget* lstStats = nullptr;
    QLabel* lblcaption = nullptr;
    std::array<QLabel*, statistics::STAT_SET_COUNT> lblSet {}; // objectName lblSet0 .. lblSet3
    std::array<QLabel*, statistics::STAT_POSITIONS> Label {}; // objectName Label0 .. Label29
    std::array<QLabel*, statistics::STAT_POSITIONS> lblInput {}; // objectName lblInput0 .. lblInput29
    QLineEdit* txtInput = nullptr;
    QLineEdit* txtBefore = nullptr;
    QLineEdit* txtAfter = nullptr;
    QLabel* lblID = nullptr; // the StatsID of the row shown; empty until one is shown

    // The window's state, as its handlers keep it.
    bool editable() const; // game mode
    int statSet() const; // 0 batting, 1 fielding, 2 pitching, 3 hit locations
    int statPos() const; // the position of the entry box
    bool dirty() const; // a value was committed since the last save
    bool changeMark(int position) const; // an entered value waits for the save at that position
    qint16 enteredValue(int position) const;

public slots:
    void lstStats_Click();
    void lblSet_Click(int index);
    void lblInput_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing: commits and saves a pending correction first; a refused entry keeps the window open.
    void done(int result) override;

private:
    struct PositionValue
    {
        qint16 loaded = 0;
        qint16 entered = 0;
        bool marked = false;
    };

    void buildControls();
    void Form_Load(const QString& caption, const QString& mode);
    void Form_Activate();
    bool fmFillStatList();
    void fmShowSet(int set);
    bool showSetValues(int set);
    bool openShownRow(qint64 statsId);
    bool rowShown() const;
    void fmPlaceInput();
    bool commitMoving();
    bool commitLeaving();
    bool commitValue(bool differs, qint32 value);
    void refuseEntry();
    void saveIfDirty();
    void fmSaveStats();
    bool Form_KeyDown(QKeyEvent* event);
    bool txtInput_KeyPress(QKeyEvent* event);
    void escapePressed();
    void moveByKey(int key);
    bool readyToMove();
    void txtAfter_GotFocus();
    void txtBefore_GotFocus();

    QString m_statement;
    QString msStatTable; // Stats or StatsYTD; empty when the mode named another table
    QString m_refusedTable;
    statistics::UserHeadings msStatHead;
    bool mbEditable = false;
    bool mbDirty = false;
    bool mbListBusy = false;
    bool mbActivated = false;
    bool m_closed = false;
    int miStatSet = statistics::SetBatting;
    int miStatPos = 0;
    int miStatLast = 26;
    int m_shownRow = -1; // the list entry whose row is shown
    std::vector<qint64> mvStatIDs;
    std::array<QString, statistics::STAT_POSITIONS> mvStatField;
    std::array<PositionValue, statistics::STAT_POSITIONS> miStatValue;
    std::unique_ptr<dao::Recordset> mrsStat; // the row shown
    int m_rowAtPress = -1; // the list's current entry when a mouse button went down on it
};
