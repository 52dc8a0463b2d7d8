#include "reports/BoxScoreReport.h"

#include <algorithm>

#include <QDate>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/TextWidth.h"
#include "platform/dao/Alphabet.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"
#include "reports/ReportCells.h"
#include "reports/ReportColumns.h"
#include "reports/ReportWork.h"
#include "statistics/InningsPitched.h"

namespace reports {

namespace {

constexpr int NAME_CHARS = 20;
constexpr int BOX_ORDER_COLUMN = 35;
// The line score's heading size and places, in inches.
constexpr double HEADING_SIZE = 12;
constexpr double LINE_SCORE_NAME_LEFT = 3;
constexpr double INNINGS_LEFT = 5;
// R, H and E stand centred on their places, this far apart.
constexpr double RUNS_LEFT = 6.35;
constexpr double LINE_SCORE_CELL = 0.4;
// The comments' measure gives widths at this size; they print at the file's own.
constexpr double COMMENT_MEASURE_SIZE = 10;
// The line under a line of underlined captions is this much taller than a line of the file's type,
// so that its figures stand clear of the underline (a fifth of a line lower).
constexpr double UNDER_CAPTIONS_LINE = 1.25;

// The end of the line under a line of underlined captions. The markup has no space between lines;
// a blank in larger type makes the line taller, and a taller line sets its text lower.
QString underCaptions()
{
    return QStringLiteral("{GOTO LEFT=0}{FONT SIZE=") + QString::number(APPGLOB::giPrtFontSize * UNDER_CAPTIONS_LINE)
        + QStringLiteral("} {/FONT}");
}

// One inning's runs in a line score: two digits and more bracketed, so that "(12)" never reads as
// two innings.
QString inningRuns(qint64 runs)
{
    const QString text = QString::number(runs);
    return text.size() > 1 ? u'(' + text + u')' : text;
}

// A totals cell as printed: its number by the slot's decimals, or as it stands for other decimals;
// innings pitched as whole innings and outs.
QString totalsText(const QVariant& value, const LayoutSlot& slot)
{
    const double number = cellNumber(value);
    if (slot.innings) {
        return statistics::inningsPitchedText(statistics::outsOfInnings(number));
    }
    if (slot.decimals >= 0 && slot.decimals <= 3) {
        return printedCell(number, slot.decimals);
    }
    return QString::number(number, 'g', 15);
}

// The inning of the home side's last half when no batter came up in it, 0 when the last half is the
// visitors' or had a plate appearance. At the final out of a top half the engine opens the bottom
// half (its start and pitcher rows) although the home side, leading, never bats in it.
qint64 unplayedLastHomeInning(dao::Database& db, qint32 gameId)
{
    dao::Statement plays(db, QStringLiteral("SELECT Codes FROM Play WHERE GameID = ? ORDER BY ID"));
    plays.bindAll({gameId});
    qint64 halves = 0;
    bool atBat = false;
    while (plays.step()) {
        const QString codes = plays.value(0).toString();
        if (codes.contains(u'T')) {
            ++halves;
            atBat = false;
        } else if (codes.contains(u'A')) {
            atBat = true;
        }
    }
    return halves > 0 && halves % 2 == 0 && !atBat ? halves / 2 : 0;
}

class BoxScoreWriter
{
public:
    BoxScoreWriter(dao::Database& db, ReportState& state)
        : m_db(db)
        , m_state(state)
    {
    }

    void run();

private:
    QString slotLeft(int slot) const;
    double firstCellLeft() const;
    void placeColumns(const TeamTotals& totals);
    void fmNewLine_BoxScore(bool mayBreak = true);
    void breakPage();
    void owedHeading();
    QString lineEnd();
    void fmPrintBoxHeader();
    void writeBoxHeader();
    void fmPrintBoxscore();
    void writeTable();
    void gatherLines(TeamTotals& totals);
    void teamTotals(const TeamTotals& totals, qint32 teamId, bool last);
    void decisions();
    void comments();
    void tableFailure(int number, const QString& description) const;

    dao::Database& m_db;
    ReportState& m_state;
    PrintLayout m_layout;
    TableGeometry m_geometry; // the layout's places, or what fits when its columns would not
    QHash<QString, QString> m_headings; // by team name: the team's name as its table's heading shows it
    QHash<QString, QString> m_names; // by player name: his cell, told apart from the game's other players'
    QString m_tableHeading; // the team line and captions of the table being written, or empty
    bool m_underCaptions = false; // the next line of the table is the first under its captions
    bool m_headingOwed = false; // a page break inside the table: its heading comes again first
    qint16 m_headerEnd = 0; // the line count when the page header ended
};

// Where the first column's cells begin: they stand centred on its position.
double BoxScoreWriter::firstCellLeft() const
{
    return m_geometry.firstColumn - m_geometry.columnWidth / 2;
}

QString BoxScoreWriter::slotLeft(int slot) const
{
    return APPGLOB::gmInches(columnLeft(slot, m_geometry.columnWidth, m_geometry.firstColumn));
}

// Ends the current line as a counted one; past the page's lines the page ends here (the footer
// follows on the same text line) and the next begins with the page header. A line that must not
// end a page (a table's heading) only counts.
void BoxScoreWriter::fmNewLine_BoxScore(bool mayBreak)
{
    ++APPGLOB::giPrtLine;
    if (mayBreak && APPGLOB::giPrtLine > APPGLOB::giPrtLPP) {
        breakPage();
    } else {
        APPGLOB::gmPrintLine();
    }
}

void BoxScoreWriter::breakPage()
{
    APPGLOB::gmPrintFooter(false);
    APPGLOB::giPrtLine = 1;
    APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
    fmPrintBoxHeader();
    m_headingOwed = !m_tableHeading.isEmpty();
}

// A table broken by a page goes on under its team line and captions.
void BoxScoreWriter::owedHeading()
{
    if (m_headingOwed) {
        m_headingOwed = false;
        APPGLOB::gmPrint(m_tableHeading);
        fmNewLine_BoxScore(false);
        m_underCaptions = true;
    }
}

// What ends a line of a table: the first line under its captions stands lower.
QString BoxScoreWriter::lineEnd()
{
    if (!m_underCaptions) {
        return {};
    }
    m_underCaptions = false;
    return underCaptions();
}

void BoxScoreWriter::fmPrintBoxHeader()
{
    try {
        writeBoxHeader();
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error printing Box Score Header\r\n") + QString::number(e.number())
                + QStringLiteral(":  ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Print Header"));
    }
}

void BoxScoreWriter::writeBoxHeader()
{
    APPGLOB::gmPrintTitle(m_state.msTitle, m_state.msSubTitle);

    QString visitorInnings;
    QString homeInnings;
    const qint64 unplayed = unplayedLastHomeInning(m_db, m_state.mlGameID);
    dao::Statement innings(
        m_db, QStringLiteral("SELECT Num, Half, Runs FROM Inning WHERE GameID = ? ORDER BY InningID"));
    innings.bindAll({m_state.mlGameID});
    while (innings.step()) {
        const qint64 num = innings.value(0).toLongLong();
        if (num == 0) {
            continue;
        }
        const bool home = innings.value(1).toLongLong() != 1;
        QString& runs = home ? homeInnings : visitorInnings;
        runs += home && num == unplayed ? QStringLiteral("x") : inningRuns(innings.value(2).toLongLong());
        if (num % 3 == 0) {
            runs += u' ';
        }
    }

    // The names come from the game's teams, not from the description, which a team's name may confuse.
    dao::Statement game(m_db,
        QStringLiteral("SELECT Game.WhenPlayed, Game.WhenPlayedTime, coalesce(a.Name, ''), coalesce(h.Name, ''), "
                       "Game.AR, Game.AH, Game.AE, Game.HR, Game.HH, Game.HE FROM Game "
                       "LEFT JOIN Team AS a ON a.ID = Game.ATeamID LEFT JOIN Team AS h ON h.ID = Game.HTeamID "
                       "WHERE Game.ID = ?"));
    game.bindAll({m_state.mlGameID});
    if (!game.step()) {
        platform::msgBox(QStringLiteral("Unable to find the selected game"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Print Box Score"));
        return;
    }
    // Each name fits its place: half the line in the heading, the room before the innings in the
    // line score.
    const double size = APPGLOB::giPrtFontSize;
    const QString visitorName = game.value(2).toString();
    const QString homeName = game.value(3).toString();
    const QStringList teams {visitorName, homeName};
    const double headingRoom
        = (APPGLOB::gmPrintableWidth() - platform::textWidthInches(QStringLiteral(" vs "), HEADING_SIZE)) / 2;
    const QStringList held = heldTeamNames(m_db);
    const QHash<QString, QString> headings = distinctLabels(teams, headingRoom, HEADING_SIZE, false, held);
    // R, H and E, the innings before them and the date and time fit their places at the file's size:
    // a long game's innings and large figures in smaller type. Innings too many for their place even
    // in the smallest type begin further left, before the teams' names.
    const double runsCellLeft = RUNS_LEFT - LINE_SCORE_CELL / 2;
    WidestText longerInnings;
    longerInnings.add(visitorInnings);
    longerInnings.add(homeInnings);
    const double inningsLeft = std::max(LINE_SCORE_NAME_LEFT + COLUMN_GAP,
        std::min(INNINGS_LEFT, runsCellLeft - figureColumnWidth(longerInnings.text())));
    const QString inningsGoto = QStringLiteral("{Goto Left=") + APPGLOB::gmInches(inningsLeft) + u'}';
    const QHash<QString, QString> names = distinctLabels(teams, inningsLeft - LINE_SCORE_NAME_LEFT, size, false, held);
    auto number = [&game, size](int column) {
        return columnFigure(QString::number(game.value(column).toLongLong()), LINE_SCORE_CELL, size);
    };
    const double inningsRoom = runsCellLeft - inningsLeft;
    auto caption = [size](const QString& text) {
        return columnFigure(text, LINE_SCORE_CELL, size);
    };

    fmNewLine_BoxScore();
    fmNewLine_BoxScore();
    APPGLOB::gmPrintLine(QStringLiteral("{Font Size=12}") + headings.value(visitorName) + QStringLiteral(" vs ")
        + headings.value(homeName) + QStringLiteral("{/FONT}"));
    APPGLOB::gmPrint(QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}{U}") + caption(QStringLiteral("R"))
        + QStringLiteral("{Goto Left=6.75in}") + caption(QStringLiteral("H")) + QStringLiteral("{Goto Left=7.15in}")
        + caption(QStringLiteral("E")) + QStringLiteral("{/U}{/ALIGN}"));
    fmNewLine_BoxScore();
    APPGLOB::gmPrint(columnData(shortDate(game.value(0).toString()), LINE_SCORE_NAME_LEFT, size)
        + QStringLiteral("{Goto Left=3in}") + names.value(visitorName) + inningsGoto
        + columnFigure(visitorInnings, inningsRoom, size) + QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}")
        + number(4) + QStringLiteral("{Goto Left=6.75in}") + number(5) + QStringLiteral("{Goto Left=7.15in}")
        + number(6) + QStringLiteral("{/ALIGN}") + underCaptions());
    fmNewLine_BoxScore();
    APPGLOB::gmPrint(columnData(game.value(1).toString(), LINE_SCORE_NAME_LEFT, size)
        + QStringLiteral("{Goto Left=3in}") + names.value(homeName) + inningsGoto
        + columnFigure(homeInnings, inningsRoom, size) + QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}") + number(7)
        + QStringLiteral("{Goto Left=6.75in}") + number(8) + QStringLiteral("{Goto Left=7.15in}") + number(9)
        + QStringLiteral("{/ALIGN}"));
    fmNewLine_BoxScore();
    fmNewLine_BoxScore();
    m_headerEnd = APPGLOB::giPrtLine;
}

void BoxScoreWriter::tableFailure(int number, const QString& description) const
{
    platform::msgBox(QStringLiteral("Error printing statistics report (fmPrintBoxscore)...\r\n")
            + QString::number(number) + QStringLiteral(": ") + description,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Print Stats"));
}

void BoxScoreWriter::fmPrintBoxscore()
{
    try {
        WorkTables work(m_db);
        writeTable();
    } catch (const dao::Error& e) {
        tableFailure(e.number(), e.description());
    }
}

// One RepLines row per player of the table, and the team sums. A players' query that cannot be run
// is told once; the table then has no player lines but still its totals.
void BoxScoreWriter::gatherLines(TeamTotals& totals)
{
    try {
        dao::Statement query(m_db,
            QStringLiteral("SELECT Player.WholeName AS RepWholeName, Player.BoxOrd AS RepBoxOrd, Team.ID AS myTeamID, "
                           "Team.Name AS RepTeamName, League.ID AS myLeagueID, ")
                + m_state.msStatPrefix + u'*' + m_layout.formulaList + m_state.msFromClause + m_state.msExtraWhere);
        dao::Statement insert(m_db,
            workLineInsert({QStringLiteral("PlayerID"),
                               QStringLiteral("Column1"),
                               QStringLiteral("Column2"),
                               QStringLiteral("Column3")},
                4,
                m_state.miMaxColumns,
                {QStringLiteral("Column%1").arg(BOX_ORDER_COLUMN)}));
        const RowValues row(query);
        while (query.step()) {
            const qint32 teamId = row.value(QStringLiteral("myTeamID")).toInt();
            QVariantList values {row.value(QStringLiteral("PlayerID")),
                row.value(QStringLiteral("RepWholeName")).toString(),
                row.value(QStringLiteral("RepTeamName")).toString(),
                QString::number(teamId)};
            for (int k = 1; k <= m_state.miMaxColumns; ++k) {
                const LayoutSlot& slot = m_layout.columns[size_t(k)];
                values << (slot.field.isEmpty() || !slot.printable ? QString()
                                                                   : storedSlotCell(slotNumber(row, slot), slot));
            }
            values << paddedCell(cellNumber(row.value(QStringLiteral("RepBoxOrd"))), 1, 2);
            insert.execute(values);
            totals.add(teamId, teamId, row);
        }
    } catch (const dao::Error& e) {
        tableFailure(e.number(), e.description());
    }
}

// Where the columns stand: the layout's places when they hold every figure of the table, players'
// and totals, a blank apart at a readable size, beside the first characters of every name; else
// what fits. Then the players' names, told apart in the room before the first column, and the
// teams' names for the table's headings, told apart in the room before the first caption.
void BoxScoreWriter::placeColumns(const TeamTotals& totals)
{
    WorkLineTexts texts = measureWorkLines(m_db, m_layout, 4);
    for (const qint32 teamId : totals.lines()) {
        totals.write(m_db, teamId);
        const TotalsRow row = totals.read(m_db, m_layout, m_state.msStatPrefix, teamId);
        for (const LayoutSlot& slot : m_layout.columns) {
            if (!slot.field.isEmpty() && slot.printable) {
                texts.figures.add(totalsText(row.values.value(slot.field.toLower()), slot));
            }
        }
    }
    m_geometry = fittedGeometry(QStringLiteral("Boxscore"),
        APPGLOB::giPrtFontSize,
        m_state.mfColumnWidth,
        lastUsedSlot(m_layout),
        APPGLOB::gmPrintableWidth(),
        texts.figures.text(),
        texts.names.text());
    // Told apart from every player of the game, whom the batting and the pitching tables list.
    QStringList inGame;
    for (const QVariantList& row : m_db.queryRows(
             QStringLiteral("SELECT Player.WholeName FROM Stats INNER JOIN Player ON Stats.PlayerID = Player.ID "
                            "WHERE Stats.GameID = ?"),
             {m_state.mlGameID})) {
        inGame << row.at(0).toString();
    }
    m_names = playerNames(texts.players, NAME_CHARS, firstCellLeft(), m_geometry.pointSize, inGame);
    // A team's name ends before the first caption, centred on its column.
    double headingRoom = columnLeft(m_state.miMaxColumns + 1, m_geometry.columnWidth, m_geometry.firstColumn);
    for (int c = m_state.miMaxColumns; c >= 1; --c) {
        const QString& caption = m_layout.columns[size_t(c)].caption;
        if (!caption.isEmpty()) {
            headingRoom = columnLeft(c, m_geometry.columnWidth, m_geometry.firstColumn)
                - captionWidth(caption, m_geometry.columnWidth, m_geometry.pointSize) / 2;
        }
    }
    m_headings = distinctLabels(texts.teams, headingRoom, m_geometry.pointSize, true, heldTeamNames(m_db));
}

void BoxScoreWriter::writeTable()
{
    m_layout = readPrintLayout(m_db, m_state.mlReportID, m_state.miMaxColumns, m_state);
    TeamTotals totals;
    gatherLines(totals);
    placeColumns(totals);

    // Teams by their names, each team's players by box-score order, then by name; names by the alphabet.
    dao::Statement lines(m_db,
        QStringLiteral("SELECT * FROM temp.RepLines ORDER BY ") + dao::byAlphabet(QStringLiteral("Column2"))
            + QStringLiteral(", Column35, ") + dao::byAlphabet(QStringLiteral("Column1")) + QStringLiteral(", ID"));
    const RowValues line(lines);
    const double size = m_geometry.pointSize;
    QStringList captions;
    for (int c = 0; c <= m_state.miMaxColumns; ++c) {
        captions << (c == 0 ? QString()
                            : columnCaption(m_layout.columns[size_t(c)].caption, m_geometry.columnWidth, size));
    }
    QString previousTeam;
    bool first = true;
    while (lines.step()) {
        const QString team = line.value(QStringLiteral("Column3")).toString();
        if (first || team != previousTeam) {
            if (!first) {
                teamTotals(totals, previousTeam.toInt(), false);
            }
            m_tableHeading.clear();
            m_headingOwed = false;
            // A team's line with its captions never ends a page: it goes to the next one unless the
            // page holds nothing but its header.
            if (APPGLOB::giPrtLine + 1 > APPGLOB::giPrtLPP && APPGLOB::giPrtLine > m_headerEnd) {
                breakPage();
            }
            QString heading = QStringLiteral("{B}") + m_headings.value(line.value(QStringLiteral("Column2")).toString())
                + QStringLiteral("{/B}{U}{ALIGN=CENTER}");
            for (int c = 1; c <= m_state.miMaxColumns; ++c) {
                heading += QStringLiteral("{GOTO LEFT=") + slotLeft(c) + u'}' + captions[c];
            }
            m_tableHeading = atRowSize(size, heading + QStringLiteral("{/ALIGN}{/U}"));
            APPGLOB::gmPrint(m_tableHeading);
            fmNewLine_BoxScore(false);
            m_underCaptions = true;
            previousTeam = team;
            first = false;
        }
        owedHeading();
        QString text
            = m_names.value(line.value(QStringLiteral("Column1")).toString()) + QStringLiteral("{ALIGN=CENTER}");
        for (int c = 1; c <= m_state.miMaxColumns; ++c) {
            const LayoutSlot& slot = m_layout.columns[size_t(c)];
            if (slot.caption.isEmpty()) {
                continue;
            }
            text += QStringLiteral("{GOTO LEFT=") + slotLeft(c) + u'}'
                + columnFigure(printedSlotCell(line.value(QStringLiteral("Column%1").arg(c + 3)).toString(), slot),
                    m_geometry.columnWidth,
                    size);
        }
        APPGLOB::gmPrint(atRowSize(size, text + QStringLiteral("{/ALIGN}")) + lineEnd());
        fmNewLine_BoxScore();
    }
    teamTotals(totals, previousTeam.toInt(), true);
    m_tableHeading.clear();
    m_headingOwed = false;
    m_underCaptions = false;
}

// The rule and the totals line of a team; the formulas are computed over the team's summed counters.
// A team without listed players shows zeros.
void BoxScoreWriter::teamTotals(const TeamTotals& totals, qint32 teamId, bool last)
{
    const double size = m_geometry.pointSize;
    owedHeading();
    // The rule ends at the last slot, or at the right margin when the slots run past it.
    APPGLOB::gmPrint(QStringLiteral("{GOTO LEFT=0}{LINE DIR=E LEN=")
        + APPGLOB::gmInches(
            std::min(double(totalsRuleLength(m_state.miMaxColumns, m_geometry.columnWidth, m_geometry.firstColumn)),
                APPGLOB::gmPrintableWidth()))
        + u'}' + lineEnd());
    fmNewLine_BoxScore();
    owedHeading();
    QString text = columnFigure(QStringLiteral("Team Totals"), firstCellLeft(), size);
    TotalsRow row;
    if (totals.write(m_db, teamId)) {
        row = totals.read(m_db, m_layout, m_state.msStatPrefix, teamId);
    }
    text += QStringLiteral("{ALIGN=CENTER}");
    for (int c = 1; c <= m_state.miMaxColumns; ++c) {
        const LayoutSlot& slot = m_layout.columns[size_t(c)];
        if (slot.caption.isEmpty()) {
            continue;
        }
        const QString value = slot.field.isEmpty() || !slot.printable
            ? QString()
            : totalsText(row.values.value(slot.field.toLower()), slot);
        text += (last ? QStringLiteral("{Goto Left=") : QStringLiteral("{GOTO Left=")) + slotLeft(c) + u'}'
            + columnFigure(value, m_geometry.columnWidth, size);
    }
    APPGLOB::gmPrint(atRowSize(size, text + QStringLiteral("{/ALIGN}")) + lineEnd());
    fmNewLine_BoxScore();
    if (last) {
        fmNewLine_BoxScore();
    }
}

void BoxScoreWriter::decisions()
{
    const QString table = statsTableOf(m_state.msStatPrefix);

    const struct
    {
        const char* column;
        const char* label;
    } kinds[] = {{"pitchwins", "Win:  "}, {"pitchlosses", "Loss:  "}, {"pitchsaves", "Save:  "}};

    for (const auto& kind : kinds) {
        dao::Statement q(m_db,
            QStringLiteral("SELECT Player.WholeName FROM Player INNER JOIN ") + table
                + QStringLiteral(" ON Player.ID = ") + table + QStringLiteral(".PlayerID WHERE ") + table
                + QStringLiteral(".GameID = ? AND ") + table + u'.' + QString::fromLatin1(kind.column)
                + QStringLiteral(" = 1"));
        q.bindAll({m_state.mlGameID});
        if (q.step()) {
            const QString label = QString::fromLatin1(kind.label);
            const double size = APPGLOB::giPrtFontSize;
            ++APPGLOB::giPrtLine;
            APPGLOB::gmPrintLine(label
                + columnData(q.value(0).toString(),
                    APPGLOB::gmPrintableWidth() - platform::textWidthInches(label, size) + COLUMN_GAP,
                    size));
        }
    }
}

// The game's comments, a line per line of the text (empty lines dropped), a line longer than the wrap
// width broken at its last blank that fits; a word longer than a line is cut where it reaches the
// width. Other control characters print as blanks.
void BoxScoreWriter::comments()
{
    dao::Statement q(m_db, QStringLiteral("SELECT Comments FROM Game WHERE ID = ?"));
    q.bindAll({m_state.mlGameID});
    if (!q.step()) {
        return;
    }
    QString text = q.value(0).toString();
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    // The measure gives widths at its own size; the comments print at the file's.
    const double scale = APPGLOB::giPrtFontSize / COMMENT_MEASURE_SIZE;
    // Nor does a line ever run past the margins, whatever the measure says.
    auto reaches = [this, scale](const QString& piece) {
        return (m_state.measure && m_state.measure(piece) * scale >= COMMENT_WRAP_WIDTH)
            || platform::textWidthInches(piece, APPGLOB::giPrtFontSize) > APPGLOB::gmPrintableWidth();
    };
    auto writeLine = [this](const QString& piece) {
        APPGLOB::gmPrint(APPGLOB::gmMarkupData(piece));
        fmNewLine_BoxScore();
    };
    QString piece;
    auto addWord = [&](const QString& word) {
        const QString joined = piece.isEmpty() ? word : piece + u' ' + word;
        if (!reaches(joined)) {
            piece = joined;
            return;
        }
        if (!piece.isEmpty()) {
            writeLine(piece);
        }
        piece.clear();
        for (const QChar c : word) {
            piece += c;
            if (reaches(piece)) {
                writeLine(piece);
                piece.clear();
            }
        }
    };
    QString word;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            if (!word.isEmpty()) {
                addWord(word);
                word.clear();
            }
            if (!piece.isEmpty()) {
                writeLine(piece);
                piece.clear();
            }
            continue;
        }
        if (c == u' ' || c.category() == QChar::Other_Control) {
            addWord(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.isEmpty()) {
        addWord(word);
    }
    if (!piece.isEmpty()) {
        ++APPGLOB::giPrtLine;
        APPGLOB::gmPrintLine(APPGLOB::gmMarkupData(piece));
    }
}

void BoxScoreWriter::run()
{
    fmPrintBoxHeader();
    fmPrintBoxscore();
    m_state.msFromClause
        = QStringLiteral(" from League inner join (Team inner join (Stats inner join Player on Stats.PlayerID = "
                         "Player.ID) on Team.ID = stats.TeamID) on Team.LeagueID = League.ID where Stats.GameID = ")
        + QString::number(m_state.mlGameID)
        + QStringLiteral(" and (stats.pitchouts > 0 or stats.pitchbattersfaced > 0)");
    m_state.mlReportID = m_state.pitchingReportID;
    fmPrintBoxscore();
    decisions();
    ++APPGLOB::giPrtLine;
    APPGLOB::gmPrintLine();
    comments();
    APPGLOB::gmPrintFooter(false);
}

} // namespace

void fmPrintBoxscoreReport(dao::Database& db, ReportState& state)
{
    BoxScoreWriter(db, state).run();
}

} // namespace reports
