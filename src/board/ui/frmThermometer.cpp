/*
 * A modal progress window: a boxed gauge with a blue fill frame inside it, sized by Prog over Max,
 * and a centred label for the job's text. Callers set Max with SetMax, report each step with
 * SetProg, and end with Done, which draws the bar full and closes the window. Both numbers become
 * 16-bit integers first, so a value that is not a number, or is out of range, throws and nothing
 * is redrawn. Each update runs pending events, so the bar repaints while the caller's job keeps
 * the thread busy.
 */
#include "board/ui/frmThermometer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QShowEvent>

#include "frame/ui/AppGlobUi.h"
#include "platform/Numbers.h"
#include "platform/Twips.h"
#include "platform/ui/Colors.h"

namespace {

// Design sizes in twips.
constexpr int INNER_WIDTH_TWIPS = 5730;
constexpr int INNER_HEIGHT_TWIPS = 1575;
constexpr int GAUGE_LEFT_TWIPS = 120;
constexpr int GAUGE_TOP_TWIPS = 240;
constexpr int GAUGE_WIDTH_TWIPS = 5415;
constexpr int GAUGE_HEIGHT_TWIPS = 615;
constexpr int LABEL_LEFT_TWIPS = 480;
constexpr int LABEL_TOP_TWIPS = 1080;
constexpr int LABEL_WIDTH_TWIPS = 4932;
constexpr int LABEL_HEIGHT_TWIPS = 320;
constexpr double LABEL_POINTS = 9.75;
constexpr qint32 BAR_COLOR = 0xFF0000; // blue, as 0x00BBGGRR

// A job's number as the 16-bit integer the window keeps.
qint16 toInteger16(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || std::isnan(d)) {
        throw std::invalid_argument("Type mismatch");
    }
    // Magnitudes of 1e9 or more become the qint64 maximum before the range check, so both huge
    // positive and huge negative values are reported as overflow.
    const qint64 rounded = std::abs(d) < 1e9 ? platform::roundHalfEven(d) : std::numeric_limits<qint64>::max();
    // Accepts only -32768 to 32767 after rounding; 40000 throws overflow_error.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max()) {
        throw std::overflow_error("Overflow");
    }
    return qint16(rounded);
}

} // namespace

frmThermometer::frmThermometer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmThermometer"));
    const auto px = [this](int twips) {
        return platform::twipsToPixels(twips, logicalDpiX());
    };
    setFixedSize(px(INNER_WIDTH_TWIPS), px(INNER_HEIGHT_TWIPS));

    Gauge1 = new QFrame(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setFrameShape(QFrame::Box);
    Gauge1->setGeometry(px(GAUGE_LEFT_TWIPS), px(GAUGE_TOP_TWIPS), px(GAUGE_WIDTH_TWIPS), px(GAUGE_HEIGHT_TWIPS));

    Fill = new QFrame(Gauge1);
    Fill->setObjectName(QStringLiteral("Fill"));
    Fill->setAutoFillBackground(true);
    QPalette pal = Fill->palette();
    pal.setColor(QPalette::Window, platform::colorFromOle(BAR_COLOR));
    Fill->setPalette(pal);
    // Fill is a child of Gauge1, so its geometry is inside the frame; it starts with no width.
    Fill->setGeometry(0, 0, 0, Gauge1->height());
    // Nothing else takes input while the job runs.
    setWindowModality(Qt::ApplicationModal);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSizeF(LABEL_POINTS);
    Label1->setFont(f);
    Label1->setGeometry(px(LABEL_LEFT_TWIPS), px(LABEL_TOP_TWIPS), px(LABEL_WIDTH_TWIPS), px(LABEL_HEIGHT_TWIPS));

    // Form_Initialize: an empty bar.
    fmDrawGauge();
}

void frmThermometer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for clear the label; a show that comes from the window system,
    // such as a restore, leaves the text of a running job.
    if (!event->spontaneous()) {
        Form_Load();
    }
}

void frmThermometer::Form_Load()
{
    APPGLOB::gmCenterForm(this);
    Label1->clear();
    QCoreApplication::processEvents();
}

void frmThermometer::SetMax(const QVariant& max)
{
    // If the conversion throws, Max keeps its old value and the gauge is not redrawn.
    Max = toInteger16(max);
    fmDrawGauge();
}

void frmThermometer::SetProg(const QVariant& value, const QVariant& text)
{
    Prog = toInteger16(value);
    if (text.isValid()) {
        Label1->setText(text.toString());
    }
    QCoreApplication::processEvents();
    fmDrawGauge();
}

void frmThermometer::Done()
{
    SetProg(Max);
    close();
    QCoreApplication::processEvents();
}

double frmThermometer::fillWidth() const
{
    return m_fillWidth;
}

void frmThermometer::fmDrawGauge()
{
    // A Max below 1 gives an empty bar and avoids dividing by zero. Prog 30 of Max 120 on a
    // 360-pixel gauge gives 90. The stored width is not clamped, so fillWidth can report values
    // below 0 or above the gauge width.
    m_fillWidth = Max < 1 ? 0.0 : double(Prog) * Gauge1->width() / Max;
    // Beyond the frame on either side the bar shows empty or full.
    const int shown = int(std::clamp(std::lround(m_fillWidth), 0L, long(Gauge1->width())));
    Fill->setGeometry(0, 0, shown, Gauge1->height());
    QCoreApplication::processEvents();
}
