#include "platform/ui/WheelNeedsFocus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform {

namespace {

bool wheelTurnsValue(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// Qt gives a control with the wheel focus policy the focus as soon as the wheel turns over it, before
// any filter sees the turn; a control takes it from a click or the Tab key only.
void refuseWheelFocus(QWidget* w)
{
    if (wheelTurnsValue(w) && w->focusPolicy() == Qt::WheelFocus) {
        w->setFocusPolicy(Qt::StrongFocus);
    }
}

class WheelNeedsFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Polish) {
            refuseWheelFocus(control);
            return false;
        }
        if (event->type() != QEvent::Wheel || !wheelTurnsValue(control) || control->hasFocus()) {
            return false;
        }
        passOn(control, *static_cast<QWheelEvent*>(event));
        return true;
    }

private:
    // Offers the turn to the control's parents, nearest first, as Qt offers a turn a widget ignores,
    // until one takes it. A turn Qt made itself (not from the window system) is offered to no parent
    // by Qt, so the walk is done here for every turn alike.
    static void passOn(QWidget* control, QWheelEvent& wheel)
    {
        QPointF at = wheel.position();
        for (QWidget* w = control; !w->isWindow() && !w->testAttribute(Qt::WA_NoMousePropagation);) {
            at += w->pos();
            w = w->parentWidget();
            if (!w) {
                break;
            }
            QWheelEvent turn(at,
                wheel.globalPosition(),
                wheel.pixelDelta(),
                wheel.angleDelta(),
                wheel.buttons(),
                wheel.modifiers(),
                wheel.phase(),
                wheel.inverted(),
                wheel.source(),
                wheel.pointingDevice());
            turn.setTimestamp(wheel.timestamp());
            turn.setAccepted(true);
            QCoreApplication::sendEvent(w, &turn);
            if (turn.isAccepted()) {
                break;
            }
        }
        wheel.accept();
    }
};

} // namespace

void wheelTurnsOnlyFocusedControls()
{
    static QPointer<QObject> installed; // gone with the application that owns it
    if (installed) {
        return;
    }
    installed = new WheelNeedsFocus(qApp);
    qApp->installEventFilter(installed);
    for (QWidget* w : QApplication::allWidgets()) {
        refuseWheelFocus(w);
    }
}

} // namespace platform
