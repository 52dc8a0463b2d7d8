#include "frame/ui/LetterBoxValidator.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "platform/MsgBox.h"

namespace APPGLOB {

LetterBoxValidator::LetterBoxValidator(QLineEdit& box, QString letters, QString message)
    : QValidator(&box)
    , m_box(box)
    , m_letters(std::move(letters))
    , m_message(std::move(message))
{
    box.setValidator(this);
    box.installEventFilter(this);
}

QString LetterBoxValidator::taken(const QString& text) const
{
    const QString upper = text.toUpper();
    if (upper.isEmpty()) {
        return QStringLiteral("");
    }
    return upper.size() == 1 && m_letters.contains(upper) ? upper : QString();
}

QString LetterBoxValidator::takenWhole(const QString& text) const
{
    const QString letter = text.trimmed();
    if (letter.isEmpty() && !text.isEmpty()) {
        return taken(QStringLiteral(" "));
    }
    return taken(letter);
}

void LetterBoxValidator::paste(const QString& text)
{
    const QString letter = takenWhole(text);
    if (letter.isNull()) {
        platform::msgBox(m_message);
        return;
    }
    m_box.insert(letter);
}

// The letter goes where the drop points, as the box puts a dropped text; a box that is full takes
// nothing. The message follows once the drag is over.
bool LetterBoxValidator::drop(QDropEvent& event)
{
    const QMimeData* data = event.mimeData();
    if (!data || !data->hasText() || event.source() == &m_box) {
        return false;
    }
    const QString letter = takenWhole(data->text());
    if (letter.isNull()) {
        event.ignore();
        QTimer::singleShot(0, &m_box, [message = m_message] { platform::msgBox(message); });
        return true;
    }
    m_box.deselect();
    m_box.setCursorPosition(m_box.cursorPositionAt(event.position().toPoint()));
    m_box.insert(letter);
    event.acceptProposedAction();
    return true;
}

// The box's own menu, its Paste judging the clipboard's text whole.
void LetterBoxValidator::showMenu(const QPoint& at)
{
    QMenu* menu = m_box.createStandardContextMenu();
    const QString pasteText = QLineEdit::tr("&Paste"); // as the menu names it, before its shortcut
    for (QAction* item : menu->actions()) {
        if (item->text().section(u'\t', 0, 0) == pasteText) {
            item->disconnect(&m_box);
            connect(item, &QAction::triggered, this, [this] { paste(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

// Every change of the box's text comes here, the paste and the drop among them. The box's modified
// flag tells the user's change from the window's: setText clears it.
QValidator::State LetterBoxValidator::validate(QString& input, int& pos) const
{
    if (!m_box.isModified()) {
        return Acceptable;
    }
    const QString letter = taken(input);
    if (!letter.isNull()) {
        input = letter;
        pos = std::min(pos, int(input.size()));
        return Acceptable;
    }
    // Invalid gives the box its text back; the message follows once the paste or drop that brought
    // the text is over, so that it never shows over the refused text.
    QTimer::singleShot(0, &m_box, [message = m_message] { platform::msgBox(message); });
    return Invalid;
}

// A typed key is refused even where the box is full and would not take it: the key never reaches the
// box. An Alt+letter that reaches the box (no access key took it) is such a key too; editing keys and
// Ctrl shortcuts pass. A paste, by its keys, the box's menu or a middle click, and a drop are judged
// here whole, before the box's length cuts them.
bool LetterBoxValidator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_box) {
        return false;
    }
    const bool editable = !m_box.isReadOnly();
    switch (event->type()) {
    case QEvent::KeyPress:
        break;
    case QEvent::MouseButtonRelease:
        if (editable && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton
            && QGuiApplication::clipboard()->supportsSelection()) {
            m_box.deselect();
            paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        return false;
    case QEvent::Drop:
        return editable && drop(*static_cast<QDropEvent*>(event));
    case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) && editable) {
        paste(QGuiApplication::clipboard()->text());
        return true;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier)) {
        return false;
    }
    const QString letter = taken(typed);
    if (letter.isNull()) {
        platform::msgBox(m_message);
    } else {
        m_box.insert(letter);
    }
    return true;
}

} // namespace APPGLOB
