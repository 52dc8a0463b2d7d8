#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace dao {
class Database;
}

// Report layouts (CustomReports with their Columns rows) as the designer and its chooser read and
// write them. Each function throws dao::Error when the database fails.
namespace reports {

// The size and lines-per-page bounds a layout may be stored with: outside them the box score and
// statistics reports cannot print, or not readably (type below 5 points).
constexpr int MIN_FONT_SIZE = 5;
constexpr int MAX_FONT_SIZE = 72;
constexpr int MIN_LPP = 10;
constexpr int MAX_LPP = 100;
// What a new layout starts with.
inline const QString DEFAULT_FONT_NAME = QStringLiteral("Arial");
constexpr int DEFAULT_FONT_SIZE = 12;
constexpr int DEFAULT_LPP_PORTRAIT = 55;
constexpr int DEFAULT_LPP_LANDSCAPE = 35;

// Orientation as stored: 1 portrait, 2 landscape.
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 2;

// A font family as a layout stores it: without the foundry the font list may add ("C059 [UKWN]"
// is stored as "C059"), one family of a list (platform::familyOf).
QString storedFontFamily(const QString& family);

// The most lines per page whose lines do not print over one another at this font size and
// orientation (below MIN_LPP when the size is too large for even that many).
int mostLinesThatFit(int fontSize, int orientation);

// A stored size and lines per page made printable: a size below MIN_FONT_SIZE raised to it, the
// lines cut to the most that fit; when not even MIN_LPP lines fit, MIN_LPP lines at the largest size
// that holds them.
struct PrintSettings
{
    int fontSize = DEFAULT_FONT_SIZE;
    int lpp = DEFAULT_LPP_PORTRAIT;
};

PrintSettings fittedPrintSettings(int fontSize, int lpp, int orientation);

// How many columns a layout of this type has: "Team" 6 whatever the orientation, the others 20 in
// portrait and 30 in landscape.
int layoutColumnCount(const QString& type, int orientation);

// The StatType of the statistics a layout type may show: any type containing "Box" (case
// sensitive) takes the 'Statistics' rows.
QString offeredStatType(const QString& type);

// A statistic offered to a layout's columns, with the defaults a column takes when it is chosen.
struct OfferedStatistic
{
    qint64 id = 0;
    QString userCode;
    std::optional<int> defDecPositions;
    QString defaultCaption;
};

// The Statistics rows offered for a layout type: OrderNo above 0 and the type's StatType, in
// OrderNo order (so user formulas, OrderNo 900, follow the built-in statistics).
QList<OfferedStatistic> offeredStatistics(dao::Database& db, const QString& type);

// One column of the working copy. A column without a statistic is not written.
struct LayoutColumn
{
    std::optional<qint64> statisticId;
    QString caption;
    std::optional<int> decPlaces; // unset shows blank

    bool operator==(const LayoutColumn&) const = default;
};

// The columns of the layout being edited, 1-based, with a spare past the last one. The spare is
// never listed or written: Insert pushes the last column into it and Delete gives it back.
class LayoutColumns
{
public:
    explicit LayoutColumns(int count = 20);

    int count() const;
    const LayoutColumn& at(int position) const; // 1 .. count() + 1 (the spare)
    void set(int position, const LayoutColumn& column);
    const LayoutColumn& spare() const;

    // count fresh columns and a fresh spare.
    void reset(int count);
    // Cuts or extends to count columns: cutting makes the first column past the new count the spare,
    // extending makes the former spare the first new column; the other new ones are fresh.
    void setCount(int count);
    // Column p becomes empty (decimal places 0); the columns from p on move one place down, the
    // last one into the spare, whose content is lost.
    void insertAt(int position);
    // The columns after p move one place up and the spare comes back as the last column; the spare
    // keeps its content.
    void removeAt(int position);
    void swap(int a, int b);

private:
    QList<LayoutColumn> m_columns; // count + 1 entries, the spare last
};

// One layout as the designer edits it.
struct ReportLayout
{
    qint32 id = 0; // 0: never saved
    QString name;
    QString type; // "Statistics", "Boxscore" or "Team"
    QString fontName;
    int fontSize = DEFAULT_FONT_SIZE;
    double columnWidth = 0.25;
    int orientation = PORTRAIT;
    int lpp = DEFAULT_LPP_PORTRAIT;
    QString header1;
    QString header2;
    LayoutColumns columns;
};

// What reading a layout found besides the layout: Columns rows that could not be placed (a position
// below 1 or past the spare) and rows whose statistic is not offered for the type. Both are dropped
// at the next save.
struct LayoutRead
{
    ReportLayout layout;
    QList<int> misplacedColumns; // the Column values of rows that could not be placed
};

// Reads the layout with this id, its columns by position; a row whose statistic the type does not
// offer (deleted, or of another type) leaves its column without a statistic. No layout: nullopt.
std::optional<LayoutRead> readLayout(dao::Database& db, qint32 id);

// Writes the layout in one unit: its CustomReports row (added when the id is 0 or no row has it
// any more) and its Columns rows replaced by one row per column holding a statistic. A failure
// rolls the whole unit back. Returns the layout's id.
qint32 writeLayout(dao::Database& db, const ReportLayout& layout);

// A stored layout as the chooser lists it.
struct StoredLayout
{
    qint32 id = 0;
    QString name;
};

// Every layout, by Type and then Name.
QList<StoredLayout> storedLayouts(dao::Database& db);

// Deletes the layout and its Columns rows in one unit.
void deleteLayout(dao::Database& db, qint32 id);

} // namespace reports
