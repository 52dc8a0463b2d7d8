#include "frame/ui/LetterBoxValidator.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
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
// Ctrl shortcuts (the paste among them) pass.
bool LetterBoxValidator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_box || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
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
