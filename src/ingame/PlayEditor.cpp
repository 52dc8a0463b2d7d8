/*
 * Models the edit-play dialog without widgets. load fills the fields and the options' enabled
 * states from a logged Play row. The *_Click and set* methods change them as the user would.
 * cmdOK_Click rebuilds the row's codes and description and the hit and error changes, which
 * result() returns as a PlayEdit. All state lives in the members, so load must come first;
 * optHit_Click, optNonHit_Click and fmEnableNonHit call one another, and each rewrites the
 * description.
 */
#include "ingame/PlayEditor.h"

#include <QStringList>

#include "scoring/Jersey.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringText.h"

namespace ingame {

namespace {

const QString ARROW = QStringLiteral("->");
// Letters the hit and reason options own, and those of the check boxes.
const QString HIT_DIGITS = QStringLiteral("1234");
// cmdOK_Click strips these letters from the codes before writing its own choices back:
// OPTION_LETTERS only when the batter reached, FLAG_LETTERS on every row.
const QString OPTION_LETTERS = QStringLiteral("1234^$JYM?H");
const QString FLAG_LETTERS = QStringLiteral("IUE!@");
// Rows the editor leaves alone (see isEditablePlay).
const QString NOT_EDITABLE = QStringLiteral("PT9WQVDBA+8");

using scoring::leftTrimmed;
using scoring::rightTrimmed;

// The number the leading digits of a text make (blanks before them skipped), 0 without any.
qint64 leadingDigits(const QString& text)
{
    const QString t = leftTrimmed(text);
    qint64 v = 0;
    for (const QChar c : t) {
        // The digit run stops once the value passes 1000000, so the result stays bounded whatever
        // the length of the run.
        if (!c.isDigit() || v > 1000000) {
            break;
        }
        v = v * 10 + c.digitValue();
    }
    return v;
}

bool isPosition(const QString& text, qint16 fielders)
{
    const qint64 p = leadingDigits(text);
    // Example: in a nine-fielder game "6" is a position, while "0", "" and "10" are not.
    return p >= 1 && p <= fielders;
}

// Cuts the first occurrence of what out of text; the blank before it stays.
void removeFirst(QString& text, const QString& what)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0) {
        text.remove(at, what.size());
    }
}

// The "<" ... ">" part cut out of text; answers what stood between them, or nothing when absent.
bool cutErrorPart(QString& text, QString* inside)
{
    const qsizetype open = text.indexOf(u'<');
    if (open < 0) {
        return false;
    }
    // The ">" must follow the "<"; without it the text is left whole and false is answered.
    const qsizetype close = text.indexOf(u'>', open + 1);
    if (close < 0) {
        return false;
    }
    if (inside) {
        *inside = text.mid(open + 1, close - open - 1);
    }
    // The brackets and what stands between them are removed, and the text on both sides is joined
    // as it was.
    text = text.left(open) + text.mid(close + 1);
    return true;
}

// The jersey the row's play-log line starts with ("07", "A1"), as the board wrote it: blanks, the
// jersey, a blank. The Num column keeps only a number ("07" as 7, "A1" as 0), so it stands in only
// when the line does not start with a jersey of that number.
QString jerseyOf(const LoggedPlay& row)
{
    if (row.desc.startsWith(u' ')) {
        const QString rest = leftTrimmed(row.desc);
        const qsizetype blank = rest.indexOf(u' ');
        if (blank > 0) {
            const QString token = rest.left(blank);
            bool digit = false;
            for (const QChar c : token) {
                digit = digit || c.isDigit();
            }
            // A token counts as the jersey only when it holds a digit, has no "-", and its play
            // number equals Num; for example, Num 7 accepts "07".
            if (digit && !token.contains(u'-') && scoring::jerseyPlayNum(token) == row.num) {
                return token;
            }
        }
    }
    // Fallback is Num as plain digits, so an "A1" jersey (Num 0) that does not lead the line shows
    // as "0".
    return QString::number(row.num);
}

// Indexed by the hit option: 0 is no hit, 1 to 4 are single to home run, the same digit
// cmdOK_Click writes into the codes.
const char* const HIT_NAMES[] = {"", "Single", "Double", "Triple", "Home Run"};

} // namespace

bool isEditablePlay(const QString& codes, const QString& desc)
{
    // Any one letter of NOT_EDITABLE anywhere in the codes rules the row out.
    for (const QChar c : codes) {
        if (NOT_EDITABLE.contains(c)) {
            return false;
        }
    }
    return !desc.trimmed().isEmpty();
}

QString PlayEditor::reasonCodes(int index)
{
    static const char* const CODES[REASONS] = {"^", "$", "KC", "KL", "J", "Y", "M", "?", "H"};
    // An index outside 0 to REASONS - 1, such as -1 for no reason, gives an empty text, so
    // appending it adds nothing.
    return index >= 0 && index < REASONS ? QLatin1String(CODES[index]) : QString();
}

QString PlayEditor::reasonText(int index)
{
    static const char* const TEXTS[REASONS] = {"Base on error",
        "Fielders choice",
        "Strikeout/PB",
        "Strikeout/WP",
        "SAB",
        "SAF",
        "Interference",
        "Other",
        "Hit by Pitch"};
    return index >= 0 && index < REASONS ? QLatin1String(TEXTS[index]) : QString();
}

void PlayEditor::load(const LoggedPlay& row)
{
    // The fielder count is read at each load, so positions are checked against the game's current
    // count.
    m_fielders = scoring::gameFielderCount();
    m_accepted = false;
    m_hitChange = 0;
    m_errorChange = 0;
    m_codes = leftTrimmed(row.codes);
    QString desc = row.desc;
    m_idText = row.playerId;
    QString errorText;
    if (m_codes.contains(u'E')) {
        cutErrorPart(desc, &errorText);
        // The id text loses its "<...>" part too; saveLoggedPlayEdit appends freshly found error
        // ids when it saves.
        cutErrorPart(m_idText, nullptr);
    }
    // The "(Unearned)" and "(RBI)" suffixes come off so cmdOK_Click can add them back from the
    // check boxes without doubling them.
    removeFirst(desc, QStringLiteral("(Unearned)"));
    removeFirst(desc, QStringLiteral("(RBI)"));

    m_jersey = jerseyOf(row);
    // Base columns are stored two higher than shown: BaseFrom 2 shows as "0" and BaseTo 3 to 6 as
    // 1 to 4, while a BaseTo of 0 stays "0".
    m_from = QString::number(row.baseFrom - 2);
    m_to = row.baseTo == 0 ? QStringLiteral("0") : QString::number(row.baseTo - 2);

    // Each check starts ticked according to its letter in the codes and enabled; the enabled
    // states are narrowed below.
    m_rbi = {m_codes.contains(u'I'), true};
    m_unearned = {m_codes.contains(u'U'), true};
    m_wellHit = {m_codes.contains(u'!'), true};
    m_clutch = {m_codes.contains(u'@'), true};

    m_desc = desc;
    m_reason = -1;
    m_nonHit = false;
    // Option 0 first normalizes the description as for no hit; the row's own hit digit, if any, is
    // then chosen below.
    optHit_Click(0);

    m_fraHit = false;
    m_hitEnabled.fill(false);
    const bool reached = row.baseFrom == 2 && row.baseTo >= 3 && row.baseTo <= 6;
    if (reached) {
        m_fraHit = true;
        for (int i = 1; i < HIT_OPTIONS; ++i) {
            if (m_codes.contains(HIT_DIGITS.at(i - 1))) {
                optHit_Click(i);
                break;
            }
        }
        // Hit options are offered up to the base reached: BaseTo 5 enables options 0 to 3, so a
        // home run cannot be picked.
        for (int i = 0; i <= row.baseTo - 2 && i < HIT_OPTIONS; ++i) {
            m_hitEnabled[size_t(i)] = true;
        }
    }

    if (m_codes.contains(u'R')) {
        m_rbi.enabled = true;
        m_unearned.enabled = true;
        // With a run, well-hit and clutch are offered only when the codes hold a "4"; without a
        // run, only when the description does not mention "Advance".
        m_wellHit.enabled = m_clutch.enabled = m_codes.contains(u'4');
    } else {
        m_rbi.enabled = false;
        m_unearned.enabled = false;
        m_wellHit.enabled = m_clutch.enabled = !m_desc.contains(QStringLiteral("Advance"));
    }

    if (m_codes.contains(u'E')) {
        m_error.value = true;
        m_errorEnabled = true;
        m_errorText = errorText;
    } else {
        m_error.value = false;
        m_errorEnabled = false;
        m_errorText.clear();
    }

    // Reasons matter only with no hit chosen; each reason whose code appears in the codes is
    // clicked in turn, so the last match is kept.
    if (m_hit == 0) {
        if (reached) {
            fmEnableNonHit(true);
            for (int i = 0; i < REASONS; ++i) {
                if (m_codes.contains(reasonCodes(i))) {
                    optNonHit_Click(i);
                }
            }
        } else {
            fmEnableNonHit(false);
        }
    }
}

bool PlayEditor::batterReached() const
{
    const qint64 to = leadingDigits(m_to);
    // True only when the row runs from "0" to 1 through 4.
    return m_from == u"0" && to >= 1 && to <= 4;
}

void PlayEditor::optHit_Click(int index)
{
    if (index < 0 || index >= HIT_OPTIONS) {
        return;
    }
    m_hit = index;
    QString desc = m_desc;
    const bool reached = batterReached();
    // A description mentioning "Home" becomes one blank, dropping the old name; otherwise, for a
    // batter who reached, the text before the first "-" (the old name) is cut off.
    if (desc.contains(QStringLiteral("Home"))) {
        desc = QStringLiteral(" ");
    } else if (reached && desc.contains(u'-')) {
        desc = desc.mid(desc.indexOf(u'-'));
    }
    if (index >= 1 && index <= 3) {
        const QString name = QLatin1String(HIT_NAMES[index]);
        // Example: "Single->2" is cut to "->2" above, so option 2 gives "Double->2"; text without
        // "->" gets the name, "->" and the base.
        m_desc = desc.contains(ARROW) ? QString(name + desc) : QString(name + ARROW + m_to);
        fmEnableNonHit(false);
    } else if (index == 4) {
        m_desc = QLatin1String(HIT_NAMES[4]);
        fmEnableNonHit(false);
    } else if (reached) {
        // Option 0 for a batter who reached keeps the "->" tail, or builds one from the base, and
        // offers the reasons, which then put their text in front.
        m_desc = desc.contains(ARROW) ? desc : QString(ARROW + m_to);
        fmEnableNonHit(true);
    } else {
        // The jersey prefix goes, then any digits and blanks left before the play's name.
        QString rest = leftTrimmed(desc);
        if (!m_jersey.isEmpty() && rest.startsWith(m_jersey + u' ')) {
            rest = rest.mid(m_jersey.size());
        }
        qsizetype i = 0;
        while (i < rest.size() && (rest.at(i) == u' ' || rest.at(i).isDigit())) {
            ++i;
        }
        // When only blanks and digits remain, the description stays as it was cut above.
        m_desc = i < rest.size() ? rest.mid(i) : desc;
        fmEnableNonHit(false);
    }
}

void PlayEditor::optNonHit_Click(int index)
{
    if (index < 0 || index >= REASONS) {
        return;
    }
    m_reason = index;
    QString desc = m_desc;
    // As in optHit_Click, the text before the first "-" is the old name and is replaced by the
    // reason's text; with no "-", the reason text goes in front of the whole description.
    if (desc.contains(u'-')) {
        desc = desc.mid(desc.indexOf(u'-'));
    }
    m_desc = reasonText(index) + desc;
}

void PlayEditor::fmEnableNonHit(bool enable)
{
    m_nonHit = enable;
    if (!enable) {
        // Disabling clears the reason, so cmdOK_Click appends no reason code; enabling with no
        // reason chosen picks the first one.
        m_reason = -1;
    } else if (m_reason < 0) {
        optNonHit_Click(0);
    }
}

void PlayEditor::chkError_Click(bool ticked)
{
    m_error.value = ticked;
    // The fielder box follows the check box, and unticking forgets its text.
    m_errorEnabled = ticked;
    if (!ticked) {
        m_errorText.clear();
    }
}

bool PlayEditor::txtError_Change(const QString& text)
{
    // Answers whether the text is a valid position; with the error unticked, any text is accepted
    // and discarded.
    if (!m_error.value) {
        m_errorText.clear();
        return true;
    }
    m_errorText = text;
    return isPosition(text, m_fielders);
}

void PlayEditor::setUnearned(bool on)
{
    m_unearned.value = on;
}

void PlayEditor::setRbi(bool on)
{
    m_rbi.value = on;
}

void PlayEditor::setWellHit(bool on)
{
    m_wellHit.value = on;
}

void PlayEditor::setClutch(bool on)
{
    m_clutch.value = on;
}

bool PlayEditor::cmdOK_Click()
{
    if (m_error.value) {
        // Fielder text as the play panel takes it: every part of "6-4" a position of the game.
        if (m_errorText.trimmed().isEmpty() || !scoring::isFielderText(m_errorText, m_fielders)) {
            return false;
        }
    } else {
        m_errorText.clear();
    }

    // The hit and reason options are only offered for a batter who reached; on any other row
    // (an out, a runner's move) their letters are the play's own and pass through unchanged, so
    // that a "1O", "JO" or "KCO" out keeps its hit, sacrifice or strikeout.
    const bool options = batterReached();
    const QString owned = options ? QString(OPTION_LETTERS + FLAG_LETTERS) : FLAG_LETTERS;
    bool oldHit = false;
    bool oldError = false;
    QString codes;
    for (const QChar c : m_codes) {
        oldHit = oldHit || HIT_DIGITS.contains(c);
        oldError = oldError || c == u'E';
        if (owned.contains(c)) {
            continue;
        }
        // A "C" or "L" after a "K" is a strikeout reason: the codes are cut back to before the "K"
        // and the letter dropped, since the chosen reason's code is appended below.
        if (options && (c == u'C' || c == u'L') && codes.contains(u'K')) {
            codes = codes.left(codes.indexOf(u'K'));
            continue;
        }
        codes += c;
    }
    if (options && m_hit >= 1 && m_hit <= 4) {
        codes += QString::number(m_hit);
    }
    // +1 when a hit is now chosen and the row had none, -1 for the reverse, 0 otherwise; counted
    // only for a batter who reached.
    m_hitChange = options ? int(m_hit >= 1) - int(oldHit) : 0;
    // Likewise -1, 0 or +1 for the error, counted on every row.
    m_errorChange = int(m_error.value) - int(oldError);
    if (m_error.value) {
        codes += scoring::code::ERROR_ON_PLAY;
    }
    if (m_rbi.value) {
        codes += scoring::code::RBI;
    }
    if (m_wellHit.value) {
        codes += scoring::code::WELL_HIT;
    }
    if (m_unearned.value) {
        codes += scoring::code::UNEARNED;
    }
    if (m_clutch.value) {
        codes += scoring::code::CLUTCH;
    }
    // With no hit, the reason's code is appended; a reason of -1 appends nothing.
    if (options && m_hit == 0) {
        codes += reasonCodes(m_reason);
    }

    QString desc = m_desc;
    if (m_error.value && !m_errorText.isEmpty()) {
        // Suffixes are added in a fixed order after trimming: the error positions in "<>", then
        // "(Unearned)", then "(RBI)", the parts load strips again.
        desc = rightTrimmed(desc) + QStringLiteral(" <") + m_errorText + u'>';
    }
    if (m_unearned.value) {
        desc = rightTrimmed(desc) + QStringLiteral(" (Unearned)");
    }
    if (m_rbi.value) {
        desc = rightTrimmed(desc) + QStringLiteral(" (RBI)");
    }
    m_desc = desc;
    m_codes = codes;
    m_accepted = true;
    return true;
}

void PlayEditor::cmdCancel_Click()
{
    // Cancel only clears the accepted flag; the fields keep their edited values until the next
    // load.
    m_accepted = false;
}

int PlayEditor::hit() const
{
    return m_hit;
}

bool PlayEditor::hitEnabled(int index) const
{
    // An index out of range reads as not enabled.
    return index >= 0 && index < HIT_OPTIONS && m_hitEnabled[size_t(index)];
}

bool PlayEditor::fraHitEnabled() const
{
    return m_fraHit;
}

int PlayEditor::reason() const
{
    return m_reason;
}

bool PlayEditor::nonHitEnabled() const
{
    return m_nonHit;
}

const PlayEditor::Check& PlayEditor::error() const
{
    return m_error;
}

const PlayEditor::Check& PlayEditor::unearned() const
{
    return m_unearned;
}

const PlayEditor::Check& PlayEditor::rbi() const
{
    return m_rbi;
}

const PlayEditor::Check& PlayEditor::wellHit() const
{
    return m_wellHit;
}

const PlayEditor::Check& PlayEditor::clutch() const
{
    return m_clutch;
}

const QString& PlayEditor::txtError() const
{
    return m_errorText;
}

bool PlayEditor::txtErrorEnabled() const
{
    return m_errorEnabled;
}

const QString& PlayEditor::txtDesc() const
{
    return m_desc;
}

const QString& PlayEditor::txtNo() const
{
    return m_jersey;
}

const QString& PlayEditor::txtfrom() const
{
    return m_from;
}

const QString& PlayEditor::txtto() const
{
    return m_to;
}

const QString& PlayEditor::lblCode() const
{
    return m_codes;
}

bool PlayEditor::accepted() const
{
    return m_accepted;
}

qint16 PlayEditor::fielders() const
{
    return m_fielders;
}

PlayEdit PlayEditor::result() const
{
    // The error text is passed only while the error is ticked; saveLoggedPlayEdit turns it into
    // fielder ids.
    return PlayEdit {
        m_codes, m_desc, m_jersey, m_idText, m_error.value ? m_errorText : QString(), m_hitChange, m_errorChange};
}

} // namespace ingame
