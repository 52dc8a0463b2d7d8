#pragma once

#include <QString>
#include <QValidator>

class QDropEvent;
class QLineEdit;
class QPoint;

namespace APPGLOB {

// Keeps a one-letter box to its letters (the blank among them where the box takes it): whatever the
// user puts into it, a typed key, an Alt+letter that no access key takes, a paste or a drop, becomes
// its capital and is kept when it is one of the letters; anything else is refused with the box's
// message, once for each key or paste, and the box keeps its text. A paste (by its keys, the box's
// menu or a middle click) and a drop are judged whole, before the box's one-character limit cuts
// them: blanks around one letter are dropped and the letter judged, " l" is "L", while "rl" is
// refused. A refused drop is not accepted, so that its source keeps the text. What the window itself
// puts into the box (a stored value shown) is left as it is. Made for the box it watches and owned
// by it.
class LetterBoxValidator : public QValidator
{
    Q_OBJECT

public:
    LetterBoxValidator(QLineEdit& box, QString letters, QString message);

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The capital of text when it is one of the letters (or empty), else a null string.
    QString taken(const QString& text) const;
    // What the box takes of a whole pasted or dropped text: the letter it holds between blanks, the
    // blank for a text of blanks, "" for an empty one; a null string when the box refuses it.
    QString takenWhole(const QString& text) const;
    // Puts a pasted text into the box at its cursor (over its selection), or refuses it.
    void paste(const QString& text);
    // Answers whether the drop was handled here.
    bool drop(QDropEvent& event);
    void showMenu(const QPoint& at);

    QLineEdit& m_box;
    QString m_letters;
    QString m_message;
};

} // namespace APPGLOB
