#pragma once

#include <optional>

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Strikeout": whether a strikeout was looking or swinging. OK answers "Looking" for a looking
// strikeout and "" for a swinging one; closed any other way it answers nothing.
class frmStrikeout : public QDialog
{
    Q_OBJECT

public:
    explicit frmStrikeout(QWidget* parent = nullptr);

    // Shows the dialog modally and answers as above.
    static std::optional<QString> ask(QWidget* parent = nullptr);

    std::optional<QString> answer() const;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optLooking = nullptr;
    QRadioButton* optSwinging = nullptr;
    QPushButton* cmdOK = nullptr;

public slots:
    void cmdOK_Click();

private:
    std::optional<QString> m_answer;
};
