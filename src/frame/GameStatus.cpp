/*
 * Converts each GameStatus to its stored Game.Status text and back, with gameStatusText as the
 * single table that both parsing and case-insensitive matching read from.
 */
#include "frame/GameStatus.h"

namespace frame {

QString gameStatusText(GameStatus status)
{
    switch (status) {
    case GameStatus::None:
        return QString();
    case GameStatus::Sched:
        return QStringLiteral("Sched");
    case GameStatus::InProg:
        return QStringLiteral("In Prog");
    case GameStatus::Complete:
        return QStringLiteral("Complete");
    case GameStatus::Final:
        return QStringLiteral("Final");
    }
    // Reached only for a value outside the five enumerators.
    return QString();
}

std::optional<GameStatus> gameStatusFromText(QStringView text)
{
    // None is included, so an empty text parses as None rather than as no status.
    for (GameStatus s :
        {GameStatus::None, GameStatus::Sched, GameStatus::InProg, GameStatus::Complete, GameStatus::Final}) {
        if (text == gameStatusText(s)) {
            return s;
        }
    }
    return std::nullopt;
}

bool isGameStatus(QStringView text, GameStatus status)
{
    // Ignores case, so "in prog" matches InProg here although gameStatusFromText rejects it.
    return text.compare(gameStatusText(status), Qt::CaseInsensitive) == 0;
}

bool closesPlayEntry(GameStatus status)
{
    return status == GameStatus::Final || status == GameStatus::Complete;
}

} // namespace frame
