#pragma once

#include <array>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The setup dialog: the program-wide settings of the Setup row (counts, headings, the user
// statistics' names, display options, the service's page addresses and, behind a double click on
// the bottom strip, the sport). Save validates, stores everything in one unit and closes; a refused
// or failed save keeps the dialog open with nothing changed. Escape does not close it.
class frmSetup : public QDialog
{
    Q_OBJECT

public:
    explicit frmSetup(QWidget* parent = nullptr);

    // True when the three counts pass; otherwise the first failure's message is shown and its box
    // takes the focus.
    bool fmValidSetup();

    QRadioButton* optFixed = nullptr;
    QRadioButton* optVariable = nullptr;
    QLineEdit* txtBatters = nullptr;
    QRadioButton* optFixedF = nullptr;
    QRadioButton* optVariableF = nullptr;
    QLineEdit* txtFielders = nullptr;
    QLineEdit* txtInnings = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    std::array<QLineEdit*, 5> txtStatHead {};
    QCheckBox* chkRecap = nullptr;
    QCheckBox* chkDisplayStats = nullptr;
    QLineEdit* txtWebAddrGet = nullptr;
    QLineEdit* txtWebAddr = nullptr;
    QLabel* lblSport = nullptr;
    QComboBox* cboSport = nullptr;
    QLabel* lblShowSport = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdSave_Click();
    // The option rules: a fixed count enables its box and seeds "9" when it holds no number; any
    // number disables and empties it.
    void countOption(QLineEdit* box, bool fixed);
};
