#pragma once

#include <QWidget>

class QCheckBox;

// The quick reference card: the board's keyboard shortcuts, the fielder keys, the window letters, a
// field diagram with the position numbers and the putout and assist rule. Modeless; the switch in
// its corner keeps it above the other windows, and every new card starts without it.
class frmQuickRef : public QWidget
{
    Q_OBJECT

public:
    explicit frmQuickRef(QWidget* parent = nullptr);

    QCheckBox* chkOnTop = nullptr;

    static const QString SUPPORT_PHONE;

private:
    void chkOnTop_Click();
};
