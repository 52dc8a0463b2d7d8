/*
 * Turns the current row of a Play recordset into a StoredPlay and answers questions about it:
 * which code letters it carries, which player and pitcher its PlayerID names, and the slot and
 * position moves a substitution row records in its Desc. The small numeric columns all go through
 * one helper that narrows them to 16 bits.
 */
#include "scoring/StoredPlay.h"

#include <QStringList>

#include "frame/TextUtil.h"
#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"

namespace scoring {

namespace {

// The column is read as a 64-bit integer and then cut to qint16, so a NULL field gives 0.
qint16 number(const dao::Recordset& rs, const QString& column)
{
    return qint16(rs.field(column).toLongLong());
}

} // namespace

StoredPlay StoredPlay::read(const dao::Recordset& rs)
{
    StoredPlay p;
    p.id = rs.field(QStringLiteral("ID")).toLongLong();
    p.codes = rs.field(QStringLiteral("Codes")).toString();
    p.desc = rs.field(QStringLiteral("Desc")).toString();
    p.num = number(rs, QStringLiteral("Num"));
    p.baseFrom = number(rs, QStringLiteral("BaseFrom"));
    p.baseTo = number(rs, QStringLiteral("BaseTo"));
    p.pos = number(rs, QStringLiteral("Pos"));
    p.playerId = rs.field(QStringLiteral("PlayerID")).toString();
    p.battingOrder = number(rs, QStringLiteral("BattingOrder"));
    return p;
}

bool StoredPlay::has(QChar letter) const
{
    return codes.contains(letter);
}

// Returns true at the first letter of letters found in codes; an empty letters gives false.
bool StoredPlay::hasAny(QStringView letters) const
{
    for (QChar c : letters) {
        if (codes.contains(c)) {
            return true;
        }
    }
    return false;
}

// Parses the same PlayerID text as pitcher() but keeps the leading number, where pitcher() keeps
// the inner one.
qint32 StoredPlay::player() const
{
    qint32 first = 0;
    qint32 inner = 0;
    APPGLOB::gmParseNumParen(playerId, first, inner);
    return first;
}

qint32 StoredPlay::pitcher() const
{
    qint32 first = 0;
    qint32 inner = 0;
    APPGLOB::gmParseNumParen(playerId, first, inner);
    return inner;
}

StoredPlay::Substitution StoredPlay::substitution() const
{
    Substitution s;
    // The close is searched for only after the last "(", so for "Def Sub 12 (3->5,7->8)" the text
    // between is "3->5,7->8", giving oldOrd 3, newOrd 5, oldPos 7 and newPos 8. With no "(" open
    // is -1, and the open >= 0 test sends the row to the fallback.
    const qsizetype open = desc.lastIndexOf(u'(');
    const qsizetype close = desc.indexOf(u')', open + 1);
    if (open >= 0 && close > open) {
        const QStringList parts = desc.mid(open + 1, close - open - 1).split(u',');
        if (parts.size() == 2) {
            const QStringList battingSlots = parts.at(0).split(QStringLiteral("->"));
            const QStringList positions = parts.at(1).split(QStringLiteral("->"));
            if (battingSlots.size() == 2 && positions.size() == 2) {
                s.oldOrd = qint16(platform::val(battingSlots.at(0)));
                s.newOrd = qint16(platform::val(battingSlots.at(1)));
                s.oldPos = qint16(platform::val(positions.at(0)));
                s.newPos = qint16(platform::val(positions.at(1)));
                return s;
            }
        }
    }
    // Not in the shape the substitutions write: the second to fifth runs of digits.
    s.oldOrd = qint16(APPGLOB::gmNthNumber(desc, 2));
    s.newOrd = qint16(APPGLOB::gmNthNumber(desc, 3));
    s.oldPos = qint16(APPGLOB::gmNthNumber(desc, 4));
    s.newPos = qint16(APPGLOB::gmNthNumber(desc, 5));
    return s;
}

} // namespace scoring
