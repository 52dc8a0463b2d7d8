/*
 * A multi-line text box that admits only formula characters. accepts decides each character:
 * keyPressEvent refuses Enter and any typed printable character it rejects, and insertFromMimeData
 * runs pasted or dropped text through the same test. The caret helpers let the formula dialog
 * place the caret after inserts and verification.
 */
#include "statistics/ui/FormulaTextBox.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "frame/ui/CharFilterValidator.h"
#include "platform/ui/Beep.h"

FormulaTextBox::FormulaTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab moves focus instead of inserting a tab character.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool FormulaTextBox::accepts(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
        || QStringView(u"[]{}()*+-/ ").contains(c);
}

int FormulaTextBox::caret() const
{
    return textCursor().position();
}

void FormulaTextBox::setCaret(int position)
{
    QTextCursor c = textCursor();
    // Clamped to 0..length, so a position past the end lands at the end.
    c.setPosition(std::clamp(position, 0, int(toPlainText().size())));
    setTextCursor(c);
}

void FormulaTextBox::setCaretToEnd()
{
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

void FormulaTextBox::keyPressEvent(QKeyEvent* event)
{
    // Editing keys and most shortcuts bring control characters or no text at all, and pass.
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only printable characters are tested, so control characters from Backspace, arrow keys and
    // similar pass through. One rejected character refuses the whole key press.
    const bool refused = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() && !accepts(c); });
    if (enter || refused) {
        platform::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool FormulaTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void FormulaTextBox::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    // The text after filter is inserted either way; a true result from filter beeps first.
    if (APPGLOB::CharFilterValidator::filter(text, nullptr, accepts)) {
        platform::beep();
    }
    insertPlainText(text);
}
