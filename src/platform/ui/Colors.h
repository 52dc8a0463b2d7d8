#pragma once

#include <initializer_list>

#include <QColor>

namespace platform {

// Colours are stored as the old 0x00BBGGRR longs (platform::oleRgb) and become QColor only where they
// are painted. The high byte (the old system-colour marker) is ignored: only plain colours are stored.
QColor colorFromOle(qint32 ole);
qint32 oleFromColor(const QColor& color);

// The colour to draw a text of colour ink on the ground colour: ink itself where the two read apart
// (a contrast ratio of relative luminances of at least 2:1), else black or white, whichever reads
// better on the ground. Both are 0x00BBGGRR.
qint32 readableInk(qint32 ground, qint32 ink);

// The same for a text that stands on several grounds at once (a transparent label over the field):
// ink itself where it reads on every ground, else black or white, whichever reads better on the
// ground it reads worst on.
qint32 readableInk(std::initializer_list<qint32> grounds, qint32 ink);

} // namespace platform
