#include "platform/ui/ModalReturn.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class ModalReturn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal()) {
            return false;
        }
        if (type == QEvent::Show) {
            forget(window);
            m_shown.append(Shown {window, openerOf(window)});
            return false;
        }
        const QPointer<QWidget> opener = forget(window);
        // A modal window this one opened and that is still shown (a progress window whose work closes
        // the window that started it first) keeps the keyboard: the opener is blocked by it meanwhile.
        // It takes this one's opener, so that the keyboard goes there when it closes in its turn.
        bool handedOn = false;
        for (Shown& shown : m_shown) {
            if (shown.opener == window && shown.window && shown.window->isVisible()) {
                shown.opener = opener;
                handedOn = true;
            }
        }
        if (!handedOn && opener && opener->isVisible() && !opener->isMinimized()) {
            opener->activateWindow();
            m_lastOpener = opener;
        }
        return false;
    }

private:
    QWidget* openerOf(QWidget* window) const
    {
        if (window->parentWidget() && window->parentWidget()->window()->isVisible()) {
            return window->parentWidget()->window();
        }
        QWidget* active = QApplication::activeWindow();
        if (active && active != window && active->isVisible()) {
            return active;
        }
        return m_lastOpener && m_lastOpener->isVisible() ? m_lastOpener.data() : nullptr;
    }

    // The modal windows shown, each with the window that opened it.
    struct Shown
    {
        QPointer<QWidget> window;
        QPointer<QWidget> opener;
    };

    // Takes the window out of the modal windows shown, with those gone without their Hide (destroyed
    // while shown); answers its opener.
    QPointer<QWidget> forget(const QWidget* window)
    {
        QPointer<QWidget> opener;
        m_shown.removeIf([window, &opener](const Shown& shown) {
            if (shown.window == window) {
                opener = shown.opener;
                return true;
            }
            return shown.window.isNull();
        });
        return opener;
    }

    QList<Shown> m_shown;
    QPointer<QWidget> m_lastOpener;
};

} // namespace

void returnKeyboardAfterModalWindows()
{
    static QPointer<QObject> installed; // gone with the application that owns it
    if (installed) {
        return;
    }
    installed = new ModalReturn(qApp);
    qApp->installEventFilter(installed);
}

} // namespace platform
