// Pitches and the count.

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringEngine.h"

namespace scoring {

namespace {

// The old number-to-text conversion: a blank kept for the sign of a number that has none.
QString signedText(qint16 n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

class InProgress
{
public:
    explicit InProgress(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }

    ~InProgress()
    {
        m_flag = false;
    }

    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    bool& m_flag;
};

// A pitch needs a batter: with nobody at the plate the buttons are disabled, and a direct call
// records nothing either.
bool batterAtThePlate(const BoardModel& board)
{
    return board.lblOff[SPOT_AT_BAT].visible;
}

} // namespace

void ScoringEngine::cmdBall_Click()
{
    if (!batterAtThePlate(m_board) || m_board.bPlayWriterBusy || m_ballInProgress) {
        return;
    }
    InProgress busy(m_ballInProgress);
    if (platform::val(m_board.lblBalls) >= 3) {
        // Ball four: the count is not raised; the walk resets it when the batter leaves the plate.
        fmDoPlay(SPOT_AT_BAT, SPOT_FIRST, {APPGLOB::giWalkPlay, APPGLOB::giIntentionalWalkPlay});
    } else {
        fmAddPlay(QString(code::PITCH), QStringLiteral("B"), false, false);
        ++m_board.iBalls;
    }
    fmShowCount();
}

void ScoringEngine::cmdStrike_Click()
{
    if (!batterAtThePlate(m_board) || m_board.bPlayWriterBusy || m_strikeInProgress) {
        return;
    }
    InProgress busy(m_strikeInProgress);
    if (m_board.iStrikes >= 2) {
        fmDoPlay(SPOT_AT_BAT, 0, {APPGLOB::giStrikeOutLookingPlay, APPGLOB::giStrikeOutSwingingPlay});
    } else {
        fmAddPlay(QString(code::PITCH), QStringLiteral("S"), false, false);
        ++m_board.iStrikes;
    }
    fmShowCount();
}

void ScoringEngine::cmdFoul_Click()
{
    if (!batterAtThePlate(m_board) || m_board.bPlayWriterBusy) {
        return;
    }
    if (m_board.iStrikes >= 2) {
        fmAddPlay(QString(code::PITCH), QStringLiteral("f"), false, false);
    } else {
        // The count moves only once the pitch is in the file: a refused write leaves it as recorded.
        fmAddPlay(QString(code::PITCH), QStringLiteral("F"), false, false);
        ++m_board.iStrikes;
        fmShowCount();
    }
}

void ScoringEngine::cmdOut_Click()
{
    if (!batterAtThePlate(m_board) || m_board.bPlayWriterBusy) {
        return;
    }
    fmDoPlay(SPOT_AT_BAT, 0);
}

void ScoringEngine::fmShowCount()
{
    m_board.lblBalls = signedText(m_board.iBalls);
    m_board.lblStrikes = signedText(m_board.iStrikes);
    m_board.lblOuts = signedText(m_board.iOuts);
    const QString status = m_game.gsGameStatus();
    const bool statusChanged = m_board.lblStatus != status;
    m_board.lblStatus = status;
    m_board.changed(BoardPart::Count);
    if (statusChanged) {
        lblStatus_Change();
    }
}

void ScoringEngine::fmCountPitches(
    bool countFoulTip, const QString& pitches, qint16 subtract, qint16& balls, qint16& strikes, qint16& total)
{
    if (subtract == 0) {
        balls = 0;
        strikes = 0;
        total = 0;
    }
    const qint16 step = subtract == -1 ? -1 : 1;
    const qsizetype colon = pitches.indexOf(u':');
    for (qsizetype i = colon + 1; i < pitches.size(); ++i) {
        switch (pitches.at(i).unicode()) {
        case u'B':
            balls += step;
            total += step;
            break;
        case u'S':
        case u'F':
        case u'P':
            strikes += step;
            total += step;
            break;
        case u'f':
            total += step;
            if (countFoulTip) {
                strikes += step;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace scoring
