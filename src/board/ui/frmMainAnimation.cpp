// The running figure: when the engine moves a batter or runner, a small figure runs along the base
// paths before his label appears at its new spot. While it runs the board takes no input (see
// boardInputFilter), so no command starts in the middle of a move.

#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include "board/RunnerAnimation.h"
#include "board/ui/BoardSurface.h"
#include "board/ui/frmMain.h"

namespace {

constexpr int FIGURE_WIDTH = 28; // 420 twips
constexpr int FIGURE_HEIGHT = 22; // 330 twips

// A small player running to the right: head, body leaning forward, arms and legs in stride.
QPixmap runningFigure(bool facingLeft)
{
    QPixmap pm(FIGURE_WIDTH, FIGURE_HEIGHT);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (facingLeft) {
        p.translate(FIGURE_WIDTH, 0);
        p.scale(-1, 1);
    }
    QPen pen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Legs in stride and the body leaning into the run.
    QPainterPath body;
    body.moveTo(6, 21);
    body.lineTo(11, 15);
    body.lineTo(14, 11);
    body.lineTo(19, 15);
    body.lineTo(22, 20);
    body.moveTo(14, 11);
    body.lineTo(17, 5);
    // Arms swinging.
    body.moveTo(16, 7);
    body.lineTo(11, 10);
    body.moveTo(16, 7);
    body.lineTo(22, 9);
    p.drawPath(body);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(19.5, 3), 2.5, 2.5);
    // The cap's bill, so the figure plainly faces its way.
    p.drawLine(QPointF(20, 1.5), QPointF(24, 2));
    return pm;
}

} // namespace

void frmMain::buildRunnerImages()
{
    const auto make = [this](const QString& name, bool facingLeft) {
        auto* l = new QLabel(m_surface);
        l->setObjectName(name);
        l->setPixmap(runningFigure(facingLeft));
        l->resize(FIGURE_WIDTH, FIGURE_HEIGHT);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
        return l;
    };
    imgRunLeft = make(QStringLiteral("imgRunLeft"), true);
    imgRunRight = make(QStringLiteral("imgRunRight"), false);
}

void frmMain::setRunnerAnimation(bool on)
{
    m_animationOn = on;
}

bool frmMain::isAnimating() const
{
    return m_animating;
}

void frmMain::fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg)
{
    if (!m_animationOn || !isVisible() || m_animating) {
        return;
    }
    for (const board::RunnerLeg& leg : board::runnerLegs(fromSpot, toSpot, halfLeg)) {
        fmMoveRunnerImage(leg.base, leg.part);
    }
}

void frmMain::fmMoveRunnerImage(qint16 base, qint16 part)
{
    if (base < 2 || base > 5 || !m_animationOn || !isVisible()) {
        return; // no base path there
    }
    const QPoint a = lblBase[size_t(base)]->pos();
    const QPoint b = lblBase[size_t(base) + 1]->pos();
    const board::LegRun run({a.x(), a.y()}, {b.x(), b.y()}, part);
    QLabel* figure = run.facesLeft() ? imgRunLeft : imgRunRight;
    figure->move(run.from().x, run.from().y);
    figure->show();
    figure->raise();
    m_animating = true;
    for (int i = 1; i <= run.steps(); ++i) {
        animationPause(board::LegRun::STEP_MS);
        const board::POINTAPI at = run.position(i);
        figure->move(at.x, at.y);
    }
    m_animating = false;
    figure->hide();
}

// Waits while the window keeps painting; the board's input is refused meanwhile (m_animating).
void frmMain::animationPause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
