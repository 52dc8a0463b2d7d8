#include "platform/ui/WheelNeedsFocus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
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

// Whether a focus reason is the user's own doing: a click, the Tab key either way, an access key.
bool userGaveFocus(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
}

// Focus that comes back to where it was: the window activated again, a drop-down's list or a menu
// closed. It neither gives nor takes away what the user took.
bool focusReturned(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool modifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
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
        switch (event->type()) {
        case QEvent::Polish:
            refuseWheelFocus(control);
            return false;
        case QEvent::FocusIn:
            noteFocus(control, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            noteClick(control, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return false;
        case QEvent::KeyPress:
            if (control == QApplication::focusWidget() && !modifierOnly(static_cast<QKeyEvent*>(event)->key())) {
                noteUserAt(control);
            }
            return false;
        case QEvent::Shortcut:
            noteAccessKey(control);
            return false;
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (!wheelTurnsValue(control)) {
            return false;
        }
        if (taken(control)) {
            turnFromTheShownEntry(control);
            return false;
        }
        passOn(control, *static_cast<QWheelEvent*>(event));
        return true;
    }

private:
    // Focus a window gives as it opens, or the program moves, is not the user's taking; a window
    // activated again hands the keyboard back to what the user had taken before.
    void noteFocus(QWidget* w, Qt::FocusReason reason)
    {
        if (inPopup(w)) {
            return;
        }
        if (userGaveFocus(reason)) {
            m_taken = w;
        } else if (!focusReturned(reason)) {
            m_taken = nullptr;
        }
    }

    // A click takes what lies under the pointer. A press a widget does not want goes on to its parents,
    // each seen here, so the place decides, not the receiver.
    void noteClick(QWidget* receiver, const QPoint& at)
    {
        QWidget* window = receiver->window();
        QWidget* under = window->childAt(window->mapFromGlobal(at));
        noteUserAt(under ? under : window);
    }

    // A click or a key goes to what the user works in; one in a drop-down's list or a menu (a window
    // of its own that closes again) leaves the control that opened it taken.
    void noteUserAt(QWidget* w)
    {
        if (!inPopup(w)) {
            m_taken = w;
        }
    }

    // An access key takes the control it names: a caption's buddy, or the control that carries the
    // key. Qt moves the keyboard there with the shortcut reason, seen above, only when the control
    // does not hold it already; holding it, the control is taken by the key all the same.
    void noteAccessKey(QWidget* receiver)
    {
        QWidget* named = receiver;
        if (const auto* caption = qobject_cast<const QLabel*>(receiver)) {
            named = caption->buddy();
        }
        if (named && named->hasFocus() && !inPopup(named)) {
            m_taken = named;
        }
    }

    // The text of an editable drop-down can name an entry the list has not chosen (the program set
    // the text, or the user typed it): the wheel turns from the entry the user sees, not from the
    // list's last choice, which may be none, so that a notch moves one entry on from what is shown.
    static void turnFromTheShownEntry(QWidget* control)
    {
        auto* list = qobject_cast<QComboBox*>(control);
        if (!list || !list->isEditable()) {
            return;
        }
        const int shown = list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (shown >= 0 && shown != list->currentIndex()) {
            // The text stays as it is: nothing has changed for those who listen.
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(shown);
        }
    }

    static bool inPopup(const QWidget* w)
    {
        return w->window()->windowType() == Qt::Popup;
    }

    // The control, or a part of it (the box of a spin box), holds the keyboard and the user took it.
    bool taken(const QWidget* control) const
    {
        return control->hasFocus() && m_taken && (m_taken == control || control->isAncestorOf(m_taken));
    }

    QPointer<QWidget> m_taken; // what the user last clicked, tabbed into, reached by its key or typed in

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
