#include "platform/ui/TextBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include "platform/StorableText.h"

namespace platform {

namespace {

// A one-line box's validator sees every change of its text before anyone is told of it, and the text
// it answers becomes the box's: the change arrives cleaned, with one textEdited and textChanged. A
// validator the box had already (digits only, say) still has the last word on the characters; the
// half of a character that the box's maximum length cut off goes after it has spoken, so that the
// box keeps the text before that character (a one-letter box refuses it whole).
class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(QLineEdit& box)
        : QValidator(&box)
        , m_inner(box.validator())
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (!unstorableRuns(input, TextLines::One).isEmpty()) {
            input = storableText(input, TextLines::One, &pos);
        }
        const State state = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (state != Invalid) {
            const QString whole = withoutHalfCharacters(input, &pos);
            if (whole.size() != input.size()) {
                input = whole;
            }
        }
        return state;
    }

    void fixup(QString& input) const override
    {
        if (m_inner) {
            m_inner->fixup(input);
        }
    }

private:
    QPointer<const QValidator> m_inner;
};

// A box of several lines is told of a change once its document holds it; the cleaning joins the
// change's undo step, so that one undo takes back the paste and its cleaning together.
void cleanDocument(QTextDocument& document)
{
    const QString text = document.toPlainText(); // one character for each position of the document
    const QList<UnstorableRun> runs = unstorableRuns(text, TextLines::Several);
    if (runs.isEmpty()) {
        return;
    }
    QTextCursor cursor(&document);
    cursor.joinPreviousEditBlock();
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        cursor.setPosition(int(run->start));
        cursor.setPosition(int(run->start + run->length), QTextCursor::KeepAnchor);
        if (run->blank) {
            cursor.insertText(QStringLiteral(" "));
        } else {
            cursor.removeSelectedText();
        }
    }
    cursor.endEditBlock();
}

constexpr char KEPT[] = "platform_keptStorable";

bool editsATableCell(const QWidget& box)
{
    for (const QWidget* w = box.parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w)) {
            return true;
        }
    }
    return false;
}

template <typename Box> void keepSeveralLines(Box& box)
{
    QObject::connect(&box, &Box::textChanged, &box, [&box] { cleanDocument(*box.document()); });
    cleanDocument(*box.document());
}

class TextBoxes : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Drop) {
            auto* line = qobject_cast<QLineEdit*>(watched);
            return line && !m_dropping && !editsATableCell(*line) && takeDrop(*line, *static_cast<QDropEvent*>(event));
        }
        if (event->type() != QEvent::Polish || !watched->isWidgetType() || watched->property(KEPT).toBool()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            if (!editsATableCell(*line)) {
                line->setValidator(new OneLineValidator(*line));
                const QString kept = withoutHalfCharacters(storableText(line->text(), TextLines::One));
                if (kept != line->text()) {
                    line->setText(kept);
                }
            }
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            keepSeveralLines(*plain);
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            keepSeveralLines(*rich);
        } else {
            return false;
        }
        widget->setProperty(KEPT, true);
        return false;
    }

private:
    // The box takes the drop as a copy, putting the text where the drop points as it puts any dropped
    // text (cut by its rules and its length); the drop stays a move only when the box kept the text
    // whole, so that the box it was dragged from loses only what this one holds. A drop the box does
    // not accept at all (a one-letter box's refusal) is not accepted either.
    bool takeDrop(QLineEdit& line, QDropEvent& drop)
    {
        const QMimeData* data = drop.mimeData();
        if (!data || !data->hasText() || line.isReadOnly() || drop.source() == &line) {
            return false;
        }
        const QString text = data->text();
        const QString whole = QString(line.text()).insert(line.cursorPositionAt(drop.position().toPoint()), text);
        QDropEvent copy(drop.position(), Qt::CopyAction, data, drop.buttons(), drop.modifiers());
        m_dropping = true;
        QCoreApplication::sendEvent(&line, &copy);
        m_dropping = false;
        if (!copy.isAccepted()) {
            drop.ignore();
            return true;
        }
        drop.setDropAction(line.text() == whole ? drop.proposedAction() : Qt::CopyAction);
        drop.accept();
        return true;
    }

    bool m_dropping = false; // the copy of a drop is on its way to the box
};

} // namespace

void keepControlCharactersOutOfTextBoxes()
{
    static QPointer<QObject> installed; // gone with the application that owns it
    if (installed) {
        return;
    }
    installed = new TextBoxes(qApp);
    qApp->installEventFilter(installed);
}

} // namespace platform
