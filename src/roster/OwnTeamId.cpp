/*
 * Turns a typed text into the own team's id and writes it to Setup row 1. The application global
 * is set to the value read back from the row, and only once the transaction has committed.
 */
#include "roster/OwnTeamId.h"

#include <cmath>
#include <limits>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"

namespace roster {

std::optional<qint16> ownTeamIdFromText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Values above 32767 are turned away before rounding, so a huge number never reaches
    // roundHalfEven.
    if (!ok || !std::isfinite(v) || v > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    const qint64 id = platform::roundHalfEven(v);
    // Rounding comes first: "0.4" rounds to 0 and is refused, and "1.5" gives 2.
    if (id < 1 || id > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    return qint16(id);
}

void storeOwnTeamId(qint16 id)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    db.execute(QStringLiteral("UPDATE Setup SET TeamID = ? WHERE ID = 1"), {id});
    // No changed row means Setup row 1 is absent; throwing here skips the commit.
    if (db.changes() == 0) {
        throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("The settings row is missing."));
    }
    const QString stored = db.queryValue(QStringLiteral("SELECT TeamID FROM Setup WHERE ID = 1")).toString();
    unit.commit();
    // This line runs only after commit succeeds, so the global never holds a value that was not
    // stored.
    APPGLOB::gsOwnTeamRuvataID = stored;
}

} // namespace roster
