#include "frame/ui/DigitsOnlyValidator.h"

#include "platform/ui/Beep.h"

namespace APPGLOB {

DigitsOnlyValidator::DigitsOnlyValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State DigitsOnlyValidator::validate(QString& input, int& pos) const
{
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar ch = input.at(i);
        if (ch >= u'0' && ch <= u'9') {
            kept.append(ch);
        } else if (i < pos) {
            --keptPos;
        }
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos = keptPos;
        platform::beep();
    }
    return Acceptable;
}

} // namespace APPGLOB
