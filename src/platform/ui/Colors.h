#pragma once

#include <QColor>

namespace platform {

// Colours are stored as the old 0x00BBGGRR longs (platform::oleRgb) and become QColor only where they
// are painted. The high byte (the old system-colour marker) is ignored: only plain colours are stored.
QColor colorFromOle(qint32 ole);
qint32 oleFromColor(const QColor& color);

} // namespace platform
