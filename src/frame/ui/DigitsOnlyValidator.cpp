/*
 * Sets up the character filter with an ASCII-digit rule and beeping on drop.
 */
#include "frame/ui/DigitsOnlyValidator.h"

namespace APPGLOB {

DigitsOnlyValidator::DigitsOnlyValidator(QObject* parent)
    : CharFilterValidator([](QChar ch) { return ch >= u'0' && ch <= u'9'; }, true, parent)
{
}

} // namespace APPGLOB
