#pragma once

#include <optional>

#include <QDialog>

class FormulaTextBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The formula editor "Formulas - @" and the name: one user statistic's name, formula (typed in the
// editor form or built from the lists of statistics and operators by double click), default
// decimals and default report caption. Accept checks the formula and saves the Statistics row with
// the stored form, then closes the window; whatever stops the save (the check, a name another
// statistic carries, a failed translation or write) keeps the window open with its contents.
//
// Opened on an existing formula by its StatisticID, or for a new formula (no id) with the name
// typed in the picker. exec() answers Accepted after a save; savedStatisticId() names the row.
class frmFormula : public QDialog
{
    Q_OBJECT

public:
    frmFormula(std::optional<qint64> statisticId, const QString& name, QWidget* parent = nullptr);

    QLineEdit* txtName = nullptr;
    FormulaTextBox* txtFormula = nullptr;
    QLineEdit* txtDecPlaces = nullptr;
    QLineEdit* txtCaption = nullptr;
    QListWidget* List1 = nullptr; // the statistics a formula may name
    QListWidget* List2 = nullptr; // the operators
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblID = nullptr; // the StatisticID being edited; empty for a new formula

    // True when the window was opened for a new formula.
    bool unsaved() const;
    // The row the last successful save wrote; no value before one.
    std::optional<qint64> savedStatisticId() const;

    void fmLoadLists();
    // The caption and the formula checked; a failure is told and the caret put where it was found.
    bool fmVerify();
    // Writes the row; a failure is told and nothing is stored.
    bool fmSaveRecord();

public slots:
    void cmdCheck_Click();
    void cmdAccept_Click();
    void cmdClose_Click();
    void List1_DblClick();
    void List2_DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void Form_Load(std::optional<qint64> statisticId, const QString& name);
    void insertAtCaret(const QString& atEnd, const QString& inside);

    bool mbUnsaved = false;
    std::optional<qint64> m_savedId;
};
