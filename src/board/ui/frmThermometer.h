#pragma once

#include <QDialog>
#include <QVariant>

class QFrame;
class QLabel;

// The progress window of a long job: a bar (Fill inside its frame Gauge1) and a message line (Label1).
// The job creates it, shows it, sets the full scale with SetMax, reports each step with SetProg and
// ends with Done, which fills the bar and closes the window; the job deletes it afterwards. Every call
// lets pending window events run, so the window is painted while the job keeps the thread busy.
//
// While it is shown the window is application-modal: the job's caller (the board) takes no input,
// so no backup, close or second job can start in the middle of the work.
class frmThermometer : public QDialog
{
    Q_OBJECT

public:
    explicit frmThermometer(QWidget* parent = nullptr);

    // Full scale and progress; both 0 when the window is created.
    qint16 Max = 0;
    qint16 Prog = 0;

    // Max := max as a 16-bit integer (rounded half to even), and the bar is redrawn. A value that is
    // no number throws std::invalid_argument, one outside -32768..32767 std::overflow_error; Max then
    // keeps its value.
    void SetMax(const QVariant& max);
    // Prog := value likewise; a text, when given, goes on the message line; the bar is redrawn.
    void SetProg(const QVariant& value, const QVariant& text = QVariant());
    // Fills the bar (progress := Max, the message line kept) and closes the window.
    void Done();

    // The bar's width as computed (Prog / Max of the frame's width, 0 while Max is below 1), in
    // pixels; the bar shown is held between empty and the frame's width.
    double fillWidth() const;

    QFrame* Gauge1 = nullptr;
    QFrame* Fill = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void fmDrawGauge();

    double m_fillWidth = 0;
};
