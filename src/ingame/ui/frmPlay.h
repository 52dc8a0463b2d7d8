#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "ingame/PlayEditor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The logged-play editor "Edit Play": reclassifies one Play row of the play log (the kind of hit,
// the reason a batter reached without one, and the flags). The rules are the headless
// ingame::PlayEditor's; the window shows its state and hands it the user's clicks. It writes
// nothing: after OK, result() holds the edit for the caller to store.
class frmPlay : public QDialog
{
    Q_OBJECT

public:
    explicit frmPlay(const ingame::LoggedPlay& row, QWidget* parent = nullptr);

    // The accepted edit; nothing after Cancel.
    std::optional<ingame::PlayEdit> result() const;

    std::array<QRadioButton*, ingame::PlayEditor::HIT_OPTIONS> optHit {};
    std::array<QRadioButton*, ingame::PlayEditor::REASONS> optNonHit {};
    QGroupBox* fraHit = nullptr;
    QGroupBox* fraNonHit = nullptr;
    QCheckBox* chkError = nullptr;
    QLineEdit* txtError = nullptr;
    QCheckBox* chkUnearned = nullptr;
    QCheckBox* chkRBI = nullptr;
    QCheckBox* chkWellHit = nullptr;
    QCheckBox* chkClutch = nullptr;
    QLabel* txtNo = nullptr;
    QLabel* txtfrom = nullptr;
    QLabel* txtto = nullptr;
    QLineEdit* txtDesc = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    void refresh();
    void txtError_Change(const QString& text);
    void refusePosition();

    ingame::PlayEditor m_editor;
};
