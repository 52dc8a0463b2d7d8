#pragma once

#include <QString>
#include <QStringView>

namespace dao {
class Recordset;
}

namespace scoring {

// BaseTo of the first substitution row of each confirmed save of the substitutions window. No
// substitution row has a spot of its own, so the replay never reads it there; Undo stops on it
// and takes back one save at a time.
inline constexpr qint16 SUBSTITUTION_SAVE_START = 1;

// One Play row as the replay and the undo read it: numbers that are NULL read as 0, texts as "".
struct StoredPlay
{
    qint64 id = 0;
    QString codes;
    QString desc;
    qint16 num = 0;
    qint16 baseFrom = 0; // 1..6; a pending spot 7..9 is stored as its base 3..5
    qint16 baseTo = 0;
    qint16 pos = 0; // the plate-appearance sequence of the player the row is about
    QString playerId; // the PlayerID text: player, [fielders], <error fielders>, (pitcher), {catcher}
    qint16 battingOrder = 0;

    // The current row of a recordset on Play.
    static StoredPlay read(const dao::Recordset& rs);

    bool has(QChar letter) const;
    bool hasAny(QStringView letters) const;
    // The player the row is about: the leading number of PlayerID.
    qint32 player() const;
    // The responsible pitcher: the number in the first parentheses of PlayerID, -1 when there is none.
    qint32 pitcher() const;

    // What a substitution row ("V", "D", "PV", "PD") records in its Desc, "Off Sub " or "Def Sub ",
    // the jersey, then "(" old slot "->" new slot "," old position "->" new position ")". The
    // numbers are read from the last parentheses, so that a jersey such as "1A2" cannot shift them.
    struct Substitution
    {
        qint16 oldOrd = 0;
        qint16 newOrd = 0;
        qint16 oldPos = 0;
        qint16 newPos = 0;
    };

    Substitution substitution() const;
};

} // namespace scoring
