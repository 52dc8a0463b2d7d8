/*
 * Runs each edit through the accepts rule and keeps only the characters it passes. validate beeps
 * only when filter removed something and beeping was asked for. It always answers Acceptable,
 * because the filtered text is already the one kept.
 */
#include "frame/ui/CharFilterValidator.h"

#include "platform/ui/Beep.h"

namespace APPGLOB {

CharFilterValidator::CharFilterValidator(Accepts accepts, bool beepOnDrop, QObject* parent)
    : QValidator(parent)
    , m_accepts(std::move(accepts))
    , m_beepOnDrop(beepOnDrop)
{
}

QValidator::State CharFilterValidator::validate(QString& input, int& pos) const
{
    if (filter(input, &pos, m_accepts) && m_beepOnDrop) {
        platform::beep();
    }
    return Acceptable;
}

bool CharFilterValidator::filter(QString& text, int* pos, const Accepts& accepts)
{
    QString kept;
    kept.reserve(text.size());
    // Each refused character in front of the cursor moves the cursor one place left. For example,
    // "a1b" with pos 2 under a digit rule drops 'a' (keptPos 1), keeps '1', and drops 'b' without
    // moving the cursor, giving "1" with pos 1.
    int keptPos = pos ? *pos : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (accepts(ch)) {
            kept.append(ch);
        } else if (pos && i < *pos) {
            --keptPos;
        }
    }
    if (kept.size() == text.size()) {
        return false;
    }
    text = kept;
    if (pos) {
        *pos = keptPos;
    }
    return true;
}

} // namespace APPGLOB
