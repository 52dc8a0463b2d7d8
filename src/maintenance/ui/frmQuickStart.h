#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The quick start guide: a modeless window beside the scoring board listing the first steps of
// using the program, each ticked when the data show it done. The ticks are evaluated afresh every
// time the window is shown or becomes active (a window manager need not activate it); a click on a step explains it in
// the panel on the left. Closing the guide centres the board again. The window deletes itself when closed.
class frmQuickStart : public QWidget
{
    Q_OBJECT

public:
    // board: the scoring board the guide places itself beside (may be null).
    explicit frmQuickStart(QWidget* board, QWidget* parent = nullptr);

    // Ticks every step from the database and the current game.
    void fmEvalStatus();

    // The tree node of a step key ("LG", "TM-Rost", ...), or null.
    QTreeWidgetItem* node(const QString& key) const;

    QPlainTextEdit* txtExplain = nullptr;
    QTreeWidget* treSteps = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void fitToSteps();
    void keepBelowMenuBar();
    void treSteps_NodeClick(QTreeWidgetItem* item);

    QPointer<QWidget> m_board;
    // Not beside the board: to be placed below its menu bar again once the window manager has framed
    // the guide.
    bool m_placeByFrame = false;
};
