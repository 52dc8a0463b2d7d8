/*
 * Reads the selection window's comma list into game ids: it splits on commas, keeps only all-digit
 * pieces between two commas that fit a positive 32-bit id, then sorts and drops duplicates.
 */
#include "exchange/GameSelection.h"

#include <algorithm>

#include <QStringList>

namespace exchange {

bool GameSelection::isEmpty() const
{
    return list.isEmpty();
}

std::vector<qint32> GameSelection::gameIds() const
{
    std::vector<qint32> ids;
    // An id counts only between two commas: the first and the last piece stand outside.
    const QStringList pieces = list.split(u',');
    // For ",12,15, " the pieces are "", "12", "15" and " ", so only 12 and 15 are read.
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        // Requiring only digits rejects a sign or space that toLongLong might accept.
        const bool digits = !piece.isEmpty()
            && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = false;
        const qint64 id = digits ? piece.toLongLong(&ok) : 0;
        if (ok && id > 0 && id <= 0x7fffffff) {
            ids.push_back(qint32(id));
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace exchange
