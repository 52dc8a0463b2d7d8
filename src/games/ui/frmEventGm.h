#pragma once

#include <vector>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Grid;
}

// "Add Games to Events": finds the Final games of a team and a date range and adds the chosen one
// ("&Select", a double click) or all those listed ("&All") to the event it was opened for. The
// EventGame rows are written at once; changesMade() tells the opener whether to list the event's
// games again.
class frmEventGm : public QDialog
{
    Q_OBJECT

public:
    explicit frmEventGm(qint32 eventId, QWidget* parent = nullptr);

    // "&Select" added a game, or "&All" ran.
    bool changesMade() const;
    // The game shown in a row of the grid; 0 for a row without one.
    qint32 gameInRow(int row) const;

    QComboBox* cboTeam = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QPushButton* cmdFind = nullptr;
    platform::Grid* grdGames = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdSelAll = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblID = nullptr; // the event's key

public slots:
    void cmdFind_Click();
    void cmdSelect_Click();
    void cmdSelAll_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fmFillTeams();
    void fmFindGames();
    // The day serial of a date box: 0 when blank; false (having said so) when it holds no date.
    bool dayOf(QLineEdit* box, qint32& day);

    std::vector<qint32> m_gameIds; // entry i is row i + 1
    bool m_changes = false;
    bool m_laidOut = false;
};
