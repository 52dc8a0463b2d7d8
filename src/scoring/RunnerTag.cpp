#include "scoring/RunnerTag.h"

#include <algorithm>
#include <limits>

#include "platform/Numbers.h"

namespace scoring {

namespace {

template <typename T> T leadingNumber(QStringView text)
{
    const double v = platform::val(text);
    const double lo = double(std::numeric_limits<T>::min());
    const double hi = double(std::numeric_limits<T>::max());
    return T(platform::roundHalfEven(std::clamp(v, lo, hi)));
}

// Characters first..last of text, 1-based and inclusive, as the old Mid$ took them.
QStringView mid(QStringView text, qsizetype first, qsizetype last)
{
    if (first < 1 || last < first || first > text.size()) {
        return {};
    }
    return text.mid(first - 1, std::min(last, text.size()) - first + 1);
}

} // namespace

QString RunnerTag::text() const
{
    return QString::number(sequence) + u'(' + QString::number(playerId) + u')' + QString::number(slot) + u'{'
        + QString::number(pitcherId) + u'}';
}

RunnerTag::Parsed RunnerTag::parse(QStringView tag, qint32 pitcherIfMissing)
{
    // Positions are 1-based, as the tag format was defined; 0 means "not found".
    Parsed out;
    out.tag.pitcherId = pitcherIfMissing;
    const QString whole = tag.toString();
    out.tag.sequence = leadingNumber<qint16>(tag);

    const qsizetype open = tag.indexOf(u'(') + 1;
    const qsizetype close = tag.indexOf(u')') + 1;
    const qsizetype a = open + 1; // after "(", or 1 without one
    const qsizetype b = close - 1; // before ")", or -1 without one
    if (b == 0 || b < a) {
        out.warnings << QStringLiteral("gmGetTagInfo error.  No player id: ") + whole;
    } else {
        out.tag.playerId = leadingNumber<qint32>(mid(tag, a, b));
    }

    const qsizetype c = b + 2; // after ")"
    if (c > tag.size()) {
        out.warnings << QStringLiteral("gmGetTagInfo error.  No batting order: ") + whole;
    } else {
        out.tag.slot = leadingNumber<qint16>(mid(tag, c, tag.size())); // reading stops at "{"
    }

    const qsizetype d = tag.indexOf(u'{') + 2; // after "{", or 1 without one
    const qsizetype e = tag.indexOf(u'}'); // before "}", or -1 without one
    if (e < 1 || e < d) {
        out.warnings << QStringLiteral("gmGetTagInfo error.  No pitcher id: ") + whole;
    } else {
        out.tag.pitcherId = leadingNumber<qint32>(mid(tag, d, e));
    }
    return out;
}

} // namespace scoring
