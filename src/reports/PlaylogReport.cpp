#include "reports/PlaylogReport.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <vector>

#include <QHash>
#include <QLocale>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportCells.h"

namespace reports {

namespace {

// The grid of one group: cells 1 to 5 hold the second halves (home team batting) of the group's
// innings, 7 to 11 the first halves; cell 6 and cell 0 stay unused, so a cell's number is the
// column's number.
constexpr int GRID_CELLS = 12;
constexpr int FIRST_HALF_BASE = 6;
constexpr int INNINGS_PER_GROUP = 5;
constexpr std::size_t FIRST_ROWS = 100;
constexpr int LINE_CHARS = 40;
constexpr qint16 LOG_LPP = 35;
// The header counts as this many lines of the page.
constexpr qint16 HEADER_LINES = 10;
// The half's lines start this many lines below the header's GOTO TOP (its own line, the team's
// name, an empty line and the innings' headings); the strip of inning totals stands at STRIP_TOP.
// Both from the top of the paper, as the markup places them.
constexpr double BODY_TOP = 0.75;
constexpr int LINES_ABOVE_BODY = 4;
constexpr double STRIP_TOP = 7;
constexpr double MAX_ID = 9.0e15;
// The lines' size and the width of a half inning's column, in inches.
constexpr double LOG_FONT_SIZE = 10;
constexpr double COLUMN_WIDTH = 2;
// The line-score box of the page header: its left edge, where the runs start, and its right edge;
// the names stand at 7 inches, the date and place at 7.25.
constexpr double BOX_LEFT = 6.8;
constexpr double RUNS_LEFT = 9;
constexpr double BOX_RIGHT = 9.8;
constexpr double BOX_NAME_LEFT = 7;
constexpr double BOX_DATE_LEFT = 7.25;
constexpr double HEADING1_SIZE = 18;
// The strip of inning totals: where its first inning stands, the step to the next and where its
// captions stand, in inches; it prints in the lines' size.
constexpr double STRIP_LEFT = 0.25;
constexpr double STRIP_STEP = 2;
constexpr double STRIP_CAPTION_LEFT = 9;
constexpr double STRIP_SIZE = LOG_FONT_SIZE;
constexpr double HEADING2_SIZE = 12;

const QString TITLE = QStringLiteral("Print Play Log");

// A row of the grid: its cells (a null text: no line reached the cell), and which of them go on with
// the line of the cell above (a line that took more than one row).
struct GridRow
{
    std::array<QString, GRID_CELLS> cells;
    std::bitset<GRID_CELLS> continued;
};

// The inning headings, by the cell of the column each heads.
using Headings = std::array<QString, GRID_CELLS>;

// Where a half inning's lines stand on the page, by their place in the group.
const std::array<QString, INNINGS_PER_GROUP> COLUMN_LEFT = {QString(),
    QStringLiteral("{GOTO LEFT=2in}"),
    QStringLiteral("{GOTO LEFT=4in}"),
    QStringLiteral("{GOTO LEFT=6in}"),
    QStringLiteral("{GOTO LEFT=8in}")};

void tell(const QString& text, platform::MsgIcon icon = platform::MsgIcon::Exclamation)
{
    platform::msgBox(text, platform::MsgButtons::Ok, icon, TITLE);
}

QString failureText(const QString& lead, const dao::Error& e)
{
    return lead + QStringLiteral("\r\n") + QString::number(e.number()) + QStringLiteral(":  ") + e.description();
}

QString trimmedEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

QString trimmedStart(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    return text.mid(start);
}

// The footer's position of the play log for the life of the guard: its footers stand higher than
// the frame's landscape default, above the inning totals' strip. Put back on every exit path.
class FooterTop
{
public:
    explicit FooterTop(const QString& top)
        : m_kept(APPGLOB::gsPrtFooterTop)
    {
        APPGLOB::gsPrtFooterTop = top;
    }

    ~FooterTop()
    {
        APPGLOB::gsPrtFooterTop = m_kept;
    }

    FooterTop(const FooterTop&) = delete;
    FooterTop& operator=(const FooterTop&) = delete;

private:
    QString m_kept;
};

class PlaylogWriter
{
public:
    PlaylogWriter(dao::Database& db, const games::ShownGame& game)
        : m_db(db)
        , m_game(game)
    {
    }

    PlaylogOutcome run();

private:
    void readHeadings();
    void readPlayers();
    void layOut(const QString& codes, const QVariant& desc, const QString& playerId);
    void startHalf();
    void dropHalfWithoutAtBat();
    void resetGrid();
    void fmPrintLogPage(int firstInning);
    int halfFirstCell() const;
    void printHalfLines();
    int rowsTogether(std::size_t first, std::size_t end, int firstCell) const;
    void writeRowCells(std::size_t row, int firstCell);
    void fmPrintLogHeader();
    void fmPrintInningTotals(qint32 gameId, int firstInning, int half);
    void fmNewLogLine(int nextRows = 1);

    dao::Database& m_db;
    const games::ShownGame& m_game;
    QString m_heading1;
    QString m_heading2;
    QHash<qint64, QString> m_players; // Name by ID

    std::vector<GridRow> m_rows;
    Headings m_headers;
    std::size_t m_row = 0; // the row the next line goes to
    int m_column = 0; // the cell the lines go to; 0 before the first half inning
    int m_halves = 0; // half-inning starts seen; the inning is (m_halves + 1) / 2
    int m_firstHalfColumn = FIRST_HALF_BASE;
    int m_secondHalfColumn = 0;
    bool m_secondHalfNext = false;
    bool m_openedByLine = false; // inning 1's first half opened for lines before its start row
    int m_groupFirstInning = 1;
    bool m_printed = false;
    bool m_atBat = false;
    bool m_halfAtBat = false; // the current half inning has an at-bat row
    int m_unplayedHomeInning = 0; // a last home half without an at-bat row, left out of its strip
    int m_logHalf = 1;
    int m_linesPerPage = 0; // the lines of the half that end above the strip
};

PlaylogOutcome PlaylogWriter::run()
{
    if (m_game.id == 0) {
        platform::msgBox(QStringLiteral("Select a game before trying to produce a report."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("No Game Selected"));
        return PlaylogOutcome::Refused;
    }
    // Without both teams the at-bat lines could not be named, nor the pages headed.
    if (m_game.visitorId == 0 || m_game.homeId == 0) {
        tell(QStringLiteral("Choose the visiting and the home team of the game before printing its play log."));
        return PlaylogOutcome::Refused;
    }

    try {
        readHeadings();
        APPGLOB::PrintFileSetup setup;
        setup.lpp = LOG_LPP;
        setup.orientation = QStringLiteral("Landscape");
        setup.fontName = QStringLiteral("Times New Roman");
        setup.fontSize = 12;
        APPGLOB::gmBeginPrintFile(setup);
        // A page's columns end above its strip of inning totals.
        const double pitch = APPGLOB::gmLinePitch();
        m_linesPerPage = std::max(
            1, int(std::floor((STRIP_TOP - double(setup.topMargin) - BODY_TOP) / pitch + 1e-9)) - LINES_ABOVE_BODY);

        readPlayers();
        dao::Statement plays(
            m_db, QStringLiteral("SELECT Codes, \"Desc\", PlayerID FROM Play WHERE GameID = ? ORDER BY ID"));
        plays.bindAll({m_game.id});
        resetGrid();
        while (plays.step()) {
            layOut(trimmedStart(plays.value(0).toString()), plays.value(1), plays.value(2).toString());
        }
        dropHalfWithoutAtBat();
        if (m_atBat) {
            m_printed = true;
            fmPrintLogPage(m_groupFirstInning);
        }

        if (m_printed) {
            APPGLOB::gmEndPrintFile(APPGLOB::giPrtFile);
            return PlaylogOutcome::Printed;
        }
        APPGLOB::gmEndPrintFile(APPGLOB::giPrtFile, false);
    } catch (const dao::Error& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(failureText(QStringLiteral("Error printing playlog"), e));
        return PlaylogOutcome::Failed;
    } catch (const APPGLOB::PrintFileError& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(QStringLiteral("Error printing playlog\r\n") + e.description());
        return PlaylogOutcome::Failed;
    }
    tell(QStringLiteral("There were no playlog entries found for this game!"), platform::MsgIcon::Information);
    return PlaylogOutcome::NoEntries;
}

void PlaylogWriter::readHeadings()
{
    const QList<QVariantList> setup
        = m_db.queryRows(QStringLiteral("SELECT Heading1, Heading2 FROM Setup WHERE ID = 1"));
    if (!setup.isEmpty()) {
        m_heading1 = setup.constFirst().at(0).toString();
        m_heading2 = setup.constFirst().at(1).toString();
    }
}

// Soft-deleted players too: a player who has left the team still batted in the game.
void PlaylogWriter::readPlayers()
{
    dao::Statement players(m_db, QStringLiteral("SELECT ID, Name FROM Player WHERE TeamID = ? OR TeamID = ?"));
    players.bindAll({m_game.visitorId, m_game.homeId});
    while (players.step()) {
        m_players.insert(players.value(0).toLongLong(), players.value(1).toString());
    }
}

void PlaylogWriter::resetGrid()
{
    m_rows.assign(FIRST_ROWS, GridRow {});
    m_headers = Headings {};
    m_row = 0;
}

// One Play row into the grid: a half-inning start opens the next column, any other row with a
// description becomes the next line of the current column.
void PlaylogWriter::layOut(const QString& codes, const QVariant& desc, const QString& playerId)
{
    if (codes.contains(u'T')) {
        if (m_openedByLine) {
            // The first half of inning 1 is open already, holding the lines recorded before it.
            m_openedByLine = false;
            return;
        }
        startHalf();
        return;
    }
    if (codes.contains(u'B')) {
        m_atBat = true;
        m_halfAtBat = true;
    }
    const QString text = desc.toString();
    if (text.isEmpty()) {
        return;
    }
    QString line = text;
    const bool atBat = codes.contains(u'A');
    if (atBat || codes == QStringLiteral("P")) {
        // Only a whole number in range can equal a player's id.
        const double player = platform::val(playerId);
        if (std::abs(player) < MAX_ID && std::floor(player) == player) {
            const auto it = m_players.constFind(qint64(player));
            if (it != m_players.cend()) {
                line = it.value() + QStringLiteral(" #") + text;
            }
        }
    }
    if (m_column == 0) {
        startHalf();
        m_openedByLine = true;
    }
    // An at-bat line holds the batter's pitches, every one of which must print; any other line its
    // first LINE_CHARS characters. Each runs on over as many lines of its column as it takes, so
    // that what ends it (a pitcher's number, "(Unearned)") is never cut off.
    const QStringList pieces
        = columnLines(atBat ? line : platform::firstCharacters(line, LINE_CHARS), COLUMN_WIDTH, LOG_FONT_SIZE);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (m_row >= m_rows.size()) {
            m_rows.emplace_back();
        }
        m_rows[m_row].cells[std::size_t(m_column)] = pieces.at(i);
        m_rows[m_row].continued[std::size_t(m_column)] = i > 0;
        ++m_row;
    }
}

// The engine writes the opening rows of the next half inning at a game's final out: a last half
// inning without an at-bat row is no part of the game, and neither its lines nor its heading print
// (for a first half, over either half: its inning was never begun), nor, for a second half, its
// inning totals.
void PlaylogWriter::dropHalfWithoutAtBat()
{
    if (m_column == 0 || m_halfAtBat) {
        return;
    }
    for (GridRow& row : m_rows) {
        row.cells[std::size_t(m_column)] = QString();
        row.continued[std::size_t(m_column)] = false;
    }
    if (m_column > FIRST_HALF_BASE) {
        const int place = m_column - FIRST_HALF_BASE;
        m_headers[std::size_t(place)] = QString();
        m_headers[std::size_t(place + FIRST_HALF_BASE)] = QString();
    } else {
        m_headers[std::size_t(m_column)] = QString();
        // The count keeps a scoreless Inning row for it; its place in the strip stays empty.
        m_unplayedHomeInning = (m_halves + 1) / 2;
    }
}

// A half inning begins: the next column of its half, its heading over both halves' columns. The
// sixth first half of a group prints the group and begins the next one.
void PlaylogWriter::startHalf()
{
    ++m_halves;
    m_row = 0;
    m_halfAtBat = false;
    if (m_secondHalfNext) {
        ++m_secondHalfColumn;
        m_column = m_secondHalfColumn;
        m_secondHalfNext = false;
    } else {
        if (m_firstHalfColumn == FIRST_HALF_BASE + INNINGS_PER_GROUP) {
            m_printed = true;
            fmPrintLogPage(m_groupFirstInning);
            m_groupFirstInning += INNINGS_PER_GROUP;
            resetGrid();
            m_secondHalfColumn = 0;
            m_atBat = false;
            m_firstHalfColumn = FIRST_HALF_BASE;
        }
        ++m_firstHalfColumn;
        m_column = m_firstHalfColumn;
        m_secondHalfNext = true;
    }
    const int inning = (m_halves + 1) / 2;
    const int place = (inning - 1) % INNINGS_PER_GROUP + 1;
    const QString heading = QStringLiteral("Inning ") + QString::number(inning);
    m_headers[std::size_t(place)] = heading;
    m_headers[std::size_t(place + FIRST_HALF_BASE)] = heading;
}

// The group in the grid as its two pages: the first halves, then the second halves.
void PlaylogWriter::fmPrintLogPage(int firstInning)
{
    const FooterTop footerTop(QStringLiteral("7.25"));
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=10}"));
    for (m_logHalf = 1; m_logHalf <= 2; ++m_logHalf) {
        fmPrintLogHeader();
        printHalfLines();
        fmPrintInningTotals(m_game.id, firstInning, m_logHalf);
        APPGLOB::gmPrintFooter(true);
        ++APPGLOB::giPrtPage;
        APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
    }
    m_logHalf = 2;
}

// The cell of the first column of the half being printed.
int PlaylogWriter::halfFirstCell() const
{
    return m_logHalf == 1 ? FIRST_HALF_BASE + 1 : 1;
}

// The half's lines row by row, through its last row with text: a blank line inside a column (a
// description of blanks) does not end the half. The row after the last is written as far as it
// holds blank cells, without a line end.
void PlaylogWriter::printHalfLines()
{
    const int firstCell = halfFirstCell();
    std::size_t rows = 0;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (int k = 0; k < INNINGS_PER_GROUP; ++k) {
            const QString& cell = m_rows[r].cells[std::size_t(firstCell + k)];
            if (!trimmedEnd(cell).isEmpty()) {
                rows = r + 1;
                break;
            }
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        writeRowCells(r, firstCell);
        fmNewLogLine(rowsTogether(r + 1, rows, firstCell));
    }
    if (rows < m_rows.size()) {
        writeRowCells(rows, firstCell);
    }
}

// The rows from first (before end) that print on one page: first and the rows after it that go on
// with a line of the row above in any of the half's columns. 1 from end on.
int PlaylogWriter::rowsTogether(std::size_t first, std::size_t end, int firstCell) const
{
    std::size_t last = first;
    while (last + 1 < end) {
        bool continues = false;
        for (int k = 0; k < INNINGS_PER_GROUP; ++k) {
            continues = continues || m_rows[last + 1].continued[std::size_t(firstCell + k)];
        }
        if (!continues) {
            break;
        }
        ++last;
    }
    return int(last - first) + 1;
}

void PlaylogWriter::writeRowCells(std::size_t row, int firstCell)
{
    for (int k = 0; k < INNINGS_PER_GROUP; ++k) {
        const QString& cell = m_rows[row].cells[std::size_t(firstCell + k)];
        if (!cell.isNull()) {
            APPGLOB::gmPrint(COLUMN_LEFT[std::size_t(k)] + columnData(cell, COLUMN_WIDTH, LOG_FONT_SIZE));
        }
    }
}

void PlaylogWriter::fmPrintLogHeader()
{
    using APPGLOB::gmMarkupData;
    using APPGLOB::gmPrint;
    using APPGLOB::gmPrintLine;
    gmPrintLine(QStringLiteral("{SPAN TOP=0.5in}{B}{FONT SIZE=18}")
        + columnData(m_heading1, BOX_LEFT, HEADING1_SIZE, true) + QStringLiteral("{/B}{/FONT}"));
    gmPrintLine(QStringLiteral("{FONT SIZE=12}") + columnData(m_heading2, BOX_LEFT, HEADING2_SIZE));
    // The month's name in English whatever the user's locale: the format names it "mmm".
    gmPrintLine(
        QLocale::c().toString(APPGLOB::gmPrintDate(), QStringLiteral("MMM dd, yyyy")) + QStringLiteral("{/FONT}"));
    // The box's four lines (the captions, both teams, the date and place) start high enough to end
    // inside it.
    gmPrint(QStringLiteral("{FONT SiZE=10}{GOTO TOP=0.05in LEFT=9in}{B}{U}{FONT SIZE=10}R"));
    gmPrint(QStringLiteral("{GOTO LEFT=9.25in}H"));
    gmPrintLine(QStringLiteral("{GOTO LEFT=9.5in}E{/FONT}{/U}{/B}"));
    const double nameRoom = RUNS_LEFT - BOX_NAME_LEFT;
    const QHash<QString, QString> names
        = distinctLabels({m_game.visitorName, m_game.homeName}, nameRoom, LOG_FONT_SIZE, false, heldTeamNames(m_db));
    gmPrintLine(QStringLiteral("{GOTO LEFT=7in}") + names.value(m_game.visitorName) + QStringLiteral("{GOTO LEFT=9in}")
        + gmMarkupData(m_game.visitorRuns) + QStringLiteral("{GOTO LEFT=9.25in}") + gmMarkupData(m_game.visitorHits)
        + QStringLiteral("{GOTO LEFT=9.5in}") + gmMarkupData(m_game.visitorErrors));
    gmPrintLine(QStringLiteral("{GOTO LEFT=7in}") + names.value(m_game.homeName) + QStringLiteral("{GOTO LEFT=9in}")
        + gmMarkupData(m_game.homeRuns) + QStringLiteral("{GOTO LEFT=9.25in}") + gmMarkupData(m_game.homeHits)
        + QStringLiteral("{GOTO LEFT=9.5in}") + gmMarkupData(m_game.homeErrors));
    const QString played = trimmedEnd(m_game.date) + QStringLiteral("  ");
    gmPrintLine(QStringLiteral("{GOTO LEFT=7.25in}") + gmMarkupData(played)
        + columnData(trimmedEnd(m_game.location),
            BOX_RIGHT - BOX_DATE_LEFT - platform::textWidthInches(played, LOG_FONT_SIZE),
            LOG_FONT_SIZE));
    gmPrintLine(QStringLiteral("{PEN FILLstyle=clear}{Rect LINE FROM='6.8in,0.02in' TO='9.8in,0.75in'}"));
    gmPrintLine(QStringLiteral("{/SPAN}{GOTO TOP=0.75in}"));
    gmPrintLine(QStringLiteral("{B}") + gmMarkupData(m_logHalf == 1 ? m_game.visitorName : m_game.homeName)
        + QStringLiteral("{/B}"));
    gmPrintLine();
    // Each page heads its own half's columns.
    const int firstCell = halfFirstCell();
    QString headings = QStringLiteral("{U}{B}") + m_headers[std::size_t(firstCell)];
    for (int place = 2; place <= INNINGS_PER_GROUP; ++place) {
        headings += COLUMN_LEFT[std::size_t(place - 1)] + m_headers[std::size_t(firstCell + place - 1)];
    }
    gmPrintLine(headings + QStringLiteral("{/B}{/U}"));
    APPGLOB::giPrtLine = HEADER_LINES;
}

// The strip of the half's inning totals under its columns. An inning without an Inning row (a game
// never counted) leaves its place empty; a failed query leaves the whole strip out and the page goes
// on with its footer.
void PlaylogWriter::fmPrintInningTotals(qint32 gameId, int firstInning, int half)
{
    struct Totals
    {
        bool present = false;
        qint16 runs = 0;
        qint16 hits = 0;
        qint16 errors = 0;
        qint16 leftOnBase = 0;
    };

    std::array<Totals, INNINGS_PER_GROUP> placed {};
    try {
        dao::Statement innings(m_db,
            QStringLiteral("SELECT Num, Runs, Hits, Errors, LeftOnBase FROM Inning WHERE GameID = ? AND Num >= ? "
                           "AND Num <= ? AND Half = ? ORDER BY InningID"));
        innings.bindAll({gameId, firstInning, firstInning + INNINGS_PER_GROUP - 1, half});
        while (innings.step()) {
            if (half == 2 && innings.value(0).toLongLong() == m_unplayedHomeInning) {
                continue;
            }
            Totals& slot = placed[std::size_t(innings.value(0).toLongLong() - firstInning)];
            slot.present = true;
            slot.runs = qint16(innings.value(1).toInt());
            slot.hits = qint16(innings.value(2).toInt());
            slot.errors = qint16(innings.value(3).toInt());
            slot.leftOnBase = qint16(innings.value(4).toInt());
        }
    } catch (const dao::Error& e) {
        tell(failureText(QStringLiteral("Error printing inning totals"), e));
        return;
    }
    QString strip = QStringLiteral("{SPAN TOP=") + APPGLOB::gmInches(STRIP_TOP) + u'}';
    for (std::size_t s = 0; s < placed.size(); ++s) {
        const Totals& t = placed[s];
        if (t.present) {
            // Each inning's figures fit before the next inning's, the last up to R|H|E|LOB; runs of
            // two digits are bracketed as in every line score.
            const double left = STRIP_STEP * double(s) + STRIP_LEFT;
            const double room = (s + 1 < placed.size() ? left + STRIP_STEP : STRIP_CAPTION_LEFT) - left;
            const QString runs = QString::number(t.runs);
            strip += QStringLiteral("{GOTO LEFT=") + APPGLOB::gmInches(left) + u'}'
                + columnFigure((runs.size() > 1 ? u'(' + runs + u')' : runs) + QStringLiteral(" | ")
                        + QString::number(t.hits) + QStringLiteral(" | ") + QString::number(t.errors)
                        + QStringLiteral(" | ") + QString::number(t.leftOnBase),
                    room,
                    STRIP_SIZE);
        }
    }
    APPGLOB::gmPrint(strip + QStringLiteral("{GOTO LEFT=9in}{B}R|H|E|LOB{/B}{/SPAN}"));
}

// Ends a line; the line that fills the page, or leaves too little room for the nextRows rows that
// print together (the lines of a wrapped at-bat line), ends it with the footer and the next page's
// header. Rows that would not fit even a page of their own print as they come.
void PlaylogWriter::fmNewLogLine(int nextRows)
{
    ++APPGLOB::giPrtLine;
    const int room = m_linesPerPage - (APPGLOB::giPrtLine - HEADER_LINES);
    if (room >= (nextRows <= m_linesPerPage ? std::max(nextRows, 1) : 1)) {
        APPGLOB::gmPrintLine();
        return;
    }
    APPGLOB::gmPrintFooter(true);
    ++APPGLOB::giPrtPage;
    APPGLOB::giPrtLine = 1;
    APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
    fmPrintLogHeader();
}

} // namespace

PlaylogOutcome printPlaylog(dao::Database& db, const games::ShownGame& game)
{
    PlaylogWriter writer(db, game);
    return writer.run();
}

} // namespace reports
