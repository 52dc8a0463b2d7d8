#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace APPGLOB {

// Keeps a one-letter box to its letters (the blank among them where the box takes it): whatever the
// user puts into it, a typed key, an Alt+letter that no access key takes, a paste or a drop, becomes
// its capital and is kept when it is one of the letters; anything else is refused with the box's
// message, once for each key or paste, and the box keeps its text. What the window itself puts into
// the box (a stored value shown) is left as it is. Made for the box it watches and owned by it.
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

    QLineEdit& m_box;
    QString m_letters;
    QString m_message;
};

} // namespace APPGLOB
