#pragma once

#include <functional>

#include <QValidator>

namespace APPGLOB {

// Keeps only the characters a rule accepts of whatever enters a line edit (typed, pasted or
// dropped), and beeps when something was dropped if asked to. Every text of accepted characters is
// acceptable, the empty text included.
class CharFilterValidator : public QValidator
{
    Q_OBJECT

public:
    using Accepts = std::function<bool(QChar)>;

    CharFilterValidator(Accepts accepts, bool beepOnDrop, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

    // Removes the characters accepts refuses from text, moving *pos (when given) back over those
    // before it; true when anything was removed.
    static bool filter(QString& text, int* pos, const Accepts& accepts);

private:
    Accepts m_accepts;
    bool m_beepOnDrop;
};

} // namespace APPGLOB
