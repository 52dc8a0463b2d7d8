#pragma once

#include <array>

#include <QString>

namespace maintenance {

// The program-wide settings of the Setup row (ID 1) as the setup window edits them.
struct SetupSettings
{
    qint16 batters = 0; // 0 = any number
    qint16 fielders = 0; // 0 = any number
    qint16 innings = 0;
    QString heading1;
    QString heading2;
    std::array<QString, 5> statHeads; // the user statistics' names as typed (blank = the default name)
    qint16 inningRecap = 0;
    qint16 displayStats = 0;
    QString webAddr;
    QString webAddrGet;
    qint16 sportType = 1; // 1 baseball, 0 softball
};

// The count box a validation failure points at.
enum class SetupField
{
    None,
    Batters,
    Fielders,
    Innings,
};

struct SetupCheck
{
    SetupField field = SetupField::None;
    QString message; // empty when the counts pass
};

// Checks the three counts in order (batters, fielders, innings) and answers the first failure.
// Batters pass as 0 or 7..30, fielders as 0 or 7..10, innings as 3..12.
SetupCheck validateSetup(qint64 batters, qint64 fielders, qint64 innings);

// The name a user statistic heading is stored under, in Setup and as its statistic's user code
// alike: the text as typed, or "User1".."User5" when it is blank. index 0..4.
QString statHeadName(int index, const QString& typed);

// Reads the Setup row of APPGLOB::gDatabase; a Null count reads as 0, a Null sport as baseball.
// Throws dao::Error.
SetupSettings loadSetup();

struct SetupSaveResult
{
    bool saved = false;
    QString refusal; // why nothing was stored when the data refused the settings (not a database error)
};

// Stores the settings in APPGLOB::gDatabase in one transaction: the Setup row, the user codes of the five user
// statistics
// ("statuser1".."statuser5") and, when the innings per game changed, the derived statistics of every
// StatsYTD row. Refuses a heading that another statistic already carries as its user code, or two
// headings with the same name. The settings copies in APPGLOB change only after the commit. Throws
// dao::Error when the database fails; nothing is then stored and the copies stay as they were.
SetupSaveResult saveSetup(const SetupSettings& settings);

} // namespace maintenance
