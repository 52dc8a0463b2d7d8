/*
 * Shows a small modal window while a typed text runs and supplies the callback that the statement
 * runner polls. The clock starts in the constructor, so each poll measures time from the window's
 * creation. look() shows the window once SHOW_AFTER_MS has passed, then handles pending events at
 * most every ANSWER_EVERY_MS so that Cancel and repaints get through, and answers whether to go
 * on. Cancel, Escape and the close box only set a flag.
 */
#include "maintenance/ui/frmQueryRun.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A text that ends sooner shows no window.
constexpr qint64 SHOW_AFTER_MS = 300;
// How often the window answers while a statement runs.
constexpr qint64 ANSWER_EVERY_MS = 40;

} // namespace

frmQueryRun::frmQueryRun(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQueryRun"));
    setWindowTitle(QStringLiteral("Query"));
    setWindowModality(Qt::ApplicationModal);
    lblRunning = new QLabel(QStringLiteral("The query is running."), this);
    lblRunning->setObjectName(QStringLiteral("lblRunning"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRunning);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &frmQueryRun::cmdCancel_Click);
    m_clock.start();
}

frmQueryRun::~frmQueryRun() = default;

maintenance::KeepRunning frmQueryRun::keepRunning()
{
    // The callback holds this, so it must not be called after the window is gone.
    return [this] {
        return look();
    };
}

bool frmQueryRun::look()
{
    const qint64 now = m_clock.elapsed();
    // A cancelled run never brings up a window that was not yet shown; stopping is already under
    // way.
    if (!m_cancelled && now >= SHOW_AFTER_MS && !isVisible()) {
        show();
        raise();
        activateWindow();
    }
    if (isVisible() && now - m_lastAnswer >= ANSWER_EVERY_MS) {
        m_lastAnswer = now;
        QApplication::processEvents();
    }
    return !m_cancelled;
}

void frmQueryRun::reject()
{
    cmdCancel_Click(); // the window stays until the statement has stopped
}

void frmQueryRun::cmdCancel_Click()
{
    m_cancelled = true;
    cmdCancel->setEnabled(false);
    lblRunning->setText(QStringLiteral("Stopping the query."));
}
