#pragma once

#include <functional>

#include <QSet>
#include <QString>
#include <QStringList>

// The report dialog's state when Preview is pressed: what the box score and statistics writers print
// and how. The dialog fills it from its controls; tests fill it directly.
namespace reports {

// The width of a text in inches, for wrapping a box score's comments.
using TextMeasure = std::function<double(const QString& text)>;

struct ReportState
{
    QString msReportType; // "Statistics", "Team" or "Boxscore"
    QString msFromClause; // FROM and WHERE text of the players' query (our own text)
    QString msExtraWhere; // further conditions, each beginning with " and "
    QString msStatPrefix; // "Stats." or "StatsYTD."
    QString msTitle;
    QString msSubTitle;
    QString info; // the dialog's description line (lblInfo)
    QString layoutName; // the chosen layout's name
    float mfColumnWidth = 0; // inches between two neighbouring columns
    qint32 mlReportID = 0; // the layout (a box score's batting layout)
    qint32 pitchingReportID = 0; // a box score's pitching layout
    qint16 miMaxColumns = 20; // column slots: 20 portrait, 30 landscape, 6 for a team report
    qint32 mlGameID = 0; // the game of a box score
    qint32 teamId = 0; // a statistics report limited to one team; 0 for all
    bool byTeam = false; // a statistics report grouped by team with a totals line each
    QStringList sortKeys; // "Player" or a column's statistic (UserCode), first key first
    int maxPages = 0; // a statistics report stops after that many pages; 0 prints all
    TextMeasure measure; // for the box score's comments; empty measures nothing (no wrapping)
    QSet<QString> reportedFormulas; // formulas already reported as failing in this report
};

} // namespace reports
