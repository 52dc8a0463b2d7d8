#include "platform/ui/ModalReturn.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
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
            m_openers.insert(window, openerOf(window));
            return false;
        }
        const QPointer<QWidget> opener = m_openers.take(window);
        if (opener && opener->isVisible() && !opener->isMinimized()) {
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

    // A window that closes without its Hide (destroyed while shown) leaves a stale key, never read.
    QHash<const QObject*, QPointer<QWidget>> m_openers;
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
