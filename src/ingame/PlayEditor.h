#pragma once

#include <array>

#include <QString>

namespace ingame {

// A logged Play row as the play editor reads it (NULL numbers as 0, NULL texts as "").
struct LoggedPlay
{
    qint64 id = 0;
    QString codes;
    QString desc;
    qint64 num = 0;
    qint64 baseFrom = 0;
    qint64 baseTo = 0;
    QString playerId;
};

// Whether a logged row may be reclassified: not a half-inning start, pitcher, at-bat, walk,
// intentional walk, substitution, comment, tie-break or switch-innings row, and not a row with a
// blank description (the game's open row). An intentional walk is a reach without a hit or reason
// letter of its own, so the editor would add a second one ("^"): it is left alone like a walk.
bool isEditablePlay(const QString& codes, const QString& desc);

// What the editor hands back after OK: the row's new codes and description (without the jersey
// prefix), the jersey, the player text without its error-fielder part, the error positions typed
// ("6" or "6-4"; empty without an error) and how the row's hit and error counts changed.
struct PlayEdit
{
    QString codes;
    QString desc;
    QString jersey;
    QString idText;
    QString errorPositions;
    int hitChange = 0;
    int errorChange = 0;
};

// The reclassification of one logged play, headless: the editor window shows this state and
// hands the user's clicks to it. Every option or box set from here runs the rules of a user's
// click on it, as explicit calls.
//
// Hit options: 0 "None", 1 "Single", 2 "Double", 3 "Triple", 4 "Home Run". Reasons (non-hit):
// 0 "On Error", 1 "F Choice", 2 "K/PB", 3 "K/WP", 4 "SAB", 5 "SAF", 6 "Interference", 7 "Other",
// 8 "HBP"; -1 for none selected.
class PlayEditor
{
public:
    static constexpr int HIT_OPTIONS = 5;
    static constexpr int REASONS = 9;

    struct Check
    {
        bool value = false;
        bool enabled = true;
    };

    // Fills the editor from the row (the dialog's load).
    void load(const LoggedPlay& row);

    // The user's clicks.
    void optHit_Click(int index);
    void optNonHit_Click(int index);
    void fmEnableNonHit(bool enable);
    // Ticks or unticks Error: unticked empties and disables the error box.
    void chkError_Click(bool ticked);
    // The error box's text changes; false when Error is ticked and the leading position is not one
    // of the game's fielders, 1 to fielders() (the window says how to type it; the text stays as
    // typed).
    bool txtError_Change(const QString& text);
    void setUnearned(bool on);
    void setRbi(bool on);
    void setWellHit(bool on);
    void setClutch(bool on);
    // OK: false (nothing changed) when Error is ticked and the error box is not fielder text of the
    // game (positions 1 to fielders() joined by "-", as the play panel takes it); otherwise the
    // codes and the description are rebuilt and accepted() is true.
    bool cmdOK_Click();
    void cmdCancel_Click();

    // The state the window shows.
    int hit() const;
    bool hitEnabled(int index) const;
    bool fraHitEnabled() const;
    int reason() const;
    bool nonHitEnabled() const;
    const Check& error() const;
    const Check& unearned() const;
    const Check& rbi() const;
    const Check& wellHit() const;
    const Check& clutch() const;
    const QString& txtError() const;
    bool txtErrorEnabled() const;
    const QString& txtDesc() const;
    const QString& txtNo() const;
    const QString& txtfrom() const;
    const QString& txtto() const;
    const QString& lblCode() const;

    bool accepted() const;
    PlayEdit result() const;
    // The game's number of fielders, taken when the row is loaded.
    qint16 fielders() const;

    // The codes a reason writes and the text it puts in front of the description.
    static QString reasonCodes(int index);
    static QString reasonText(int index);

private:
    bool batterReached() const;

    QString m_codes; // lblCode
    QString m_desc; // txtDesc
    QString m_jersey; // txtNo
    QString m_from;
    QString m_to;
    QString m_idText; // lblIdStr
    QString m_errorText; // txtError
    bool m_errorEnabled = false;
    int m_hit = 0;
    std::array<bool, HIT_OPTIONS> m_hitEnabled {};
    bool m_fraHit = false;
    int m_reason = -1;
    bool m_nonHit = false;
    Check m_error;
    Check m_unearned;
    Check m_rbi;
    Check m_wellHit;
    Check m_clutch;
    qint16 m_fielders = 10;
    bool m_accepted = false;
    int m_hitChange = 0;
    int m_errorChange = 0;
};

} // namespace ingame
