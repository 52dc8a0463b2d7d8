/*
 * Gives a window's buttons their Alt access keys: an application-wide event filter catches each
 * Alt+letter or Alt+digit key aimed at a control of the window and clicks the first enabled,
 * visible button whose text marks that key. A menu-bar menu, or a label with a buddy, that has the
 * key while no button does is left to Qt's own shortcut handling. The filter is removed when the
 * object, owned by the window, is destroyed.
 */
#include "platform/ui/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

namespace platform {

namespace {

bool hasAccessKey(const QString& text, int key)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    // Only the key is compared: the modifiers the mnemonic carries are left aside, since isAltKey
    // has checked them already.
    return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key);
}

bool isAltKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    // Shift may be held with Alt; Ctrl or Meta makes another shortcut, which is left alone.
    return mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::MetaModifier)
        && ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

} // namespace

AccessKeys::AccessKeys(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    // The keys reach the window's focused control first: the whole application is watched, and
    // only this window's controls are looked at.
    qApp->installEventFilter(this);
}

AccessKeys::~AccessKeys()
{
    qApp->removeEventFilter(this);
}

QAbstractButton* AccessKeys::buttonFor(int key) const
{
    // When two buttons mark the same key, the first in findChildren order wins.
    for (QAbstractButton* b : m_window.findChildren<QAbstractButton*>()) {
        if (b->isEnabled() && b->isVisible() && hasAccessKey(b->text(), key)) {
            return b;
        }
    }
    return nullptr;
}

bool AccessKeys::othersHave(int key) const
{
    for (const QMenuBar* bar : m_window.findChildren<QMenuBar*>()) {
        for (const QAction* menu : bar->actions()) {
            if (menu->isEnabled() && menu->isVisible() && hasAccessKey(menu->text(), key)) {
                return true;
            }
        }
    }
    for (const QLabel* label : m_window.findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        if (buddy && label->isVisible() && buddy->isEnabled() && hasAccessKey(label->text(), key)) {
            return true;
        }
    }
    return false;
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != &m_window) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isAltKey(*key)) {
        return false;
    }
    QAbstractButton* button = buttonFor(key->key());
    // ShortcutOverride comes before the KeyPress; accepting it keeps Qt from running a shortcut.
    if (type == QEvent::ShortcutOverride) {
        if (button || !othersHave(key->key())) {
            // Not a shortcut: the key press follows, and is settled below.
            key->accept();
            return true;
        }
        return false; // the menu or the caption takes it
    }
    if (button) {
        button->click();
    }
    // The press is consumed even when no button has the key, so the focused control does not
    // receive it.
    return true;
}

} // namespace platform
