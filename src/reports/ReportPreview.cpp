/*
 * Runs the report dialog's Preview. It loads the chosen layout's font, size, column width,
 * orientation and lines per page, and fills the state's column width, column limit and extra
 * filter from them. A box score with too few lines is refused, and settings that would overprint
 * or be too small are refitted. The report is then written between gmBeginPrintFile and
 * gmEndPrintFile. A database or print-file error after the file is begun abandons the file; a load
 * error returns before any file is begun.
 */
#include "reports/ReportPreview.h"

#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/BoxScoreReport.h"
#include "reports/ReportLayout.h"
#include "reports/StatisticsReport.h"
#include "reports/TeamReport.h"

namespace reports {

namespace {

// The same value as MIN_LPP.
constexpr qint16 BOX_SCORE_MIN_LPP = 10;

void tell(const QString& text)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Print Report"));
}

} // namespace

PreviewOutcome previewReport(dao::Database& db, ReportState& state)
{
    APPGLOB::PrintFileSetup setup;
    bool portrait = true;
    try {
        dao::Statement layout(db,
            QStringLiteral("SELECT FontName, FontSize, ColumnWidth, Orientation, LPP FROM CustomReports "
                           "WHERE ReportID = ?"));
        layout.bindAll({state.mlReportID});
        if (!layout.step()) {
            tell(QStringLiteral("Problem loading report...\r\nCannot locate report information"));
            return PreviewOutcome::Refused;
        }
        setup.fontName = layout.value(0).toString();
        setup.fontSize = qint16(layout.value(1).toInt());
        state.mfColumnWidth = layout.value(2).toFloat();
        // Only a stored 1 is portrait; any other value prints landscape.
        portrait = layout.value(3).toInt() == 1;
        setup.lpp = qint16(layout.value(4).toInt());
    } catch (const dao::Error& e) {
        tell(QStringLiteral("Problem printing report...\r\n") + QString::number(e.number()) + QStringLiteral(":  ")
            + e.description());
        return PreviewOutcome::Close;
    }
    setup.orientation = portrait ? QStringLiteral("Portrait") : QStringLiteral("Landscape");
    // Cleared before each run, so filters appended below do not pile up over repeated previews.
    state.msExtraWhere.clear();
    if (state.msReportType == QStringLiteral("Team")) {
        // The same counts layoutColumnCount gives.
        state.miMaxColumns = 6;
    } else {
        state.miMaxColumns = portrait ? 20 : 30;
    }
    const bool boxScore = state.msReportType == QStringLiteral("Boxscore");
    // An lpp of 0 is let through this check. For example, 8 is refused and 0 is not.
    if (boxScore && setup.lpp != 0 && setup.lpp < BOX_SCORE_MIN_LPP) {
        tell(QStringLiteral("This layout prints %1 lines on a page, too few for the box score's page header. Choose "
                            "a layout of at least %2 lines per page.")
                 .arg(setup.lpp)
                 .arg(BOX_SCORE_MIN_LPP));
        return PreviewOutcome::Refused;
    }
    // A stored layout whose lines would print over one another or in type too small to read (written
    // before the designer checked, or by hand) prints with the most lines that fit, at a size that
    // can be read and holds them.
    if (setup.lpp > 0 && setup.fontSize > 0
        && (setup.fontSize < MIN_FONT_SIZE
            || setup.lpp > mostLinesThatFit(setup.fontSize, portrait ? PORTRAIT : LANDSCAPE))) {
        // For example, a stored size of 4 is raised to 5, and the stored lines are then cut to
        // what fits at 5.
        const PrintSettings fitted = fittedPrintSettings(setup.fontSize, setup.lpp, portrait ? PORTRAIT : LANDSCAPE);
        setup.fontSize = qint16(fitted.fontSize);
        setup.lpp = qint16(fitted.lpp);
    }
    if (state.msReportType == QStringLiteral("Statistics") && state.teamId != 0) {
        // Limits a statistics report to the chosen team when one is set.
        state.msExtraWhere += QStringLiteral(" and team.id = ") + QString::number(state.teamId);
    }
    state.reportedFormulas.clear();

    try {
        APPGLOB::gmBeginPrintFile(setup);
        if (state.msReportType == QStringLiteral("Statistics")) {
            // A layout whose name contains "pitch" in any case lists only players with pitching
            // outs or batters faced, using the state's column prefix.
            if (state.layoutName.contains(QStringLiteral("pitch"), Qt::CaseInsensitive)) {
                state.msExtraWhere += QStringLiteral(" and (") + state.msStatPrefix
                    + QStringLiteral("pitchouts > 0 or ") + state.msStatPrefix
                    + QStringLiteral("pitchbattersfaced > 0)");
            }
            fmPrintStatistics(db, state);
        } else if (boxScore) {
            fmPrintBoxscoreReport(db, state);
        } else if (state.msReportType == QStringLiteral("Team")) {
            fmPrintTeam(db, state);
        }
        APPGLOB::gmEndPrintFile();
    } catch (const dao::Error& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(QStringLiteral("Problem printing report...\r\n") + QString::number(e.number()) + QStringLiteral(":  ")
            + e.description());
        return PreviewOutcome::Close;
    } catch (const APPGLOB::PrintFileError& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(QStringLiteral("Problem printing report...\r\n") + e.description());
        return PreviewOutcome::Close;
    }
    // A box score returns Close even when it succeeds, so the dialog closes after it.
    return boxScore ? PreviewOutcome::Close : PreviewOutcome::Printed;
}

} // namespace reports
