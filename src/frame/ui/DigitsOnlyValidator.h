#pragma once

#include "frame/ui/CharFilterValidator.h"

namespace APPGLOB {

// Keeps only the digits "0" to "9" of whatever enters a line edit (typed, pasted or dropped) and
// beeps when something was dropped. Every digit-only text is acceptable, the empty text included.
class DigitsOnlyValidator : public CharFilterValidator
{
    Q_OBJECT

public:
    explicit DigitsOnlyValidator(QObject* parent = nullptr);
};

} // namespace APPGLOB
