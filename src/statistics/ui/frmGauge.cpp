/*
 * Shows a fixed-size modal bar while statistics::gmStatsReaccumTeam works on one team, then closes
 * itself. The first non-spontaneous show queues Form_Activate through a zero-delay timer;
 * Form_Activate runs the rebuild, whose progress callback widens the filled label over the white
 * one, emits gaugeMoved and repaints. The m_running flag, set only around that call, makes done
 * ignore every close request until the rebuild returns; the final done call then passes, with
 * Accepted on success and Rejected after the failure message.
 */
#include "statistics/ui/frmGauge.h"

#include <QCoreApplication>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "statistics/TeamRebuild.h"

namespace {

// Layout in pixels.
constexpr int CLIENT_WIDTH = 420;
constexpr int CLIENT_HEIGHT = 90;
constexpr int BAR_LEFT = 10;
constexpr int BAR_TOP = 33;
constexpr int BAR_WIDTH = 400;
constexpr int BAR_HEIGHT = 24;

void setBackground(QLabel* label, const QColor& color)
{
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    label->setPalette(pal);
}

} // namespace

frmGauge::frmGauge(qint32 teamId, QWidget* parent)
    : QDialog(parent)
    , m_teamId(teamId)
{
    setObjectName(QStringLiteral("frmGauge"));
    setModal(true);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    lblGaugeWhole = new QLabel(this);
    lblGaugeWhole->setObjectName(QStringLiteral("lblGaugeWhole"));
    lblGaugeWhole->setGeometry(BAR_LEFT, BAR_TOP, BAR_WIDTH, BAR_HEIGHT);
    lblGaugeWhole->setFrameShape(QFrame::Box);
    setBackground(lblGaugeWhole, Qt::white);
    lblGaugeProgress = new QLabel(this);
    lblGaugeProgress->setObjectName(QStringLiteral("lblGaugeProgress"));
    // The filled part starts at width 0 and is created after the whole bar, so it is drawn on top
    // of it and grows from its left edge.
    lblGaugeProgress->setGeometry(BAR_LEFT, BAR_TOP, 0, BAR_HEIGHT);
    setBackground(lblGaugeProgress, Qt::blue);
    // Form_Load
    APPGLOB::gmCenterForm(this);
    setWindowTitle(QStringLiteral("Calculate Team Statistics"));
}

void frmGauge::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started lets the rebuild start once even if the window is shown again; spontaneous shows
    // come from the window system, not from show() or exec().
    if (!m_started && !event->spontaneous()) {
        m_started = true;
        // After the show has returned, so that a modal run is already waiting when the window closes.
        QTimer::singleShot(0, this, &frmGauge::Form_Activate);
    }
}

void frmGauge::Form_Activate()
{
    // Lets pending paint events draw the window before the long rebuild begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    APPGLOB::gmCenterForm(this);
    const bool ok = gmStatsReaccumTeam();
    if (!ok) {
        platform::msgBox(QStringLiteral("Sum Stats did not complete successfully..."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Calculate Team Stats"));
    }
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

bool frmGauge::gmStatsReaccumTeam()
{
    m_running = true;
    const bool ok = statistics::gmStatsReaccumTeam(m_teamId, [this](qint32 begun, qint32 total) {
        const double filled = double(begun) / double(total) * lblGaugeWhole->width();
        // The width is rounded to the nearest pixel: 3 begun of 7 on the 400-pixel bar is 171.43,
        // drawn as 171.
        lblGaugeProgress->resize(int(filled + 0.5), lblGaugeProgress->height());
        emit gaugeMoved(begun, total);
        // Paint the bar; the window takes no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_running = false;
    return ok;
}

void frmGauge::done(int result)
{
    // While the rebuild runs, Escape, the title bar and any other done call are swallowed; the
    // dialog stays open.
    if (m_running) {
        return;
    }
    QDialog::done(result);
}
