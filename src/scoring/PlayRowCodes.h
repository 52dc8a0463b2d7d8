#pragma once

#include <QString>

// The letters the play writers put into Play.Codes besides the play-code dictionary's own: the row
// kinds, the marks the engine adds to a play and the play panel's boxes. Every writer of a Play row
// takes its letters from here or from the dictionary, so that a file from outside can be held to
// exactly what the program writes (playWriterLetters).
namespace scoring::code {

// Row kinds.
inline constexpr char16_t AT_BAT[] = u"AB"; // a batter comes to the plate
inline constexpr char16_t PITCH = u'B'; // a pitch, and a row that collects pitches
inline constexpr char16_t COMMENT = u'+';
inline constexpr char16_t HALF_INNING = u'T';
inline constexpr char16_t PITCHER = u'P'; // also in front of a substitution that brings a pitcher
inline constexpr char16_t OFFENSIVE_SUB = u'V';
inline constexpr char16_t DEFENSIVE_SUB = u'D';
inline constexpr char16_t NO_LETTER = u'?'; // a row written without letters

// Marks added to a play.
inline constexpr char16_t LEFT_ON_BASE = u'*';
inline constexpr char16_t GRAND_SLAM = u'G';
inline constexpr char16_t FORCED = u'F';
inline constexpr char16_t BATTER_DONE = u'.';

// The play panel's boxes (and the play editor's).
inline constexpr char16_t RBI = u'I';
inline constexpr char16_t WELL_HIT = u'!';
inline constexpr char16_t DOUBLE_PLAY = u'6';
inline constexpr char16_t TRIPLE_PLAY = u'7';
inline constexpr char16_t CLUTCH = u'@';
inline constexpr char16_t UNEARNED = u'U';
inline constexpr char16_t ERROR_ON_PLAY = u'E';

} // namespace scoring::code

namespace scoring {

// Every letter a Play row's Codes can hold as the program writes it: the dictionary's codes and the
// letters above.
QString playWriterLetters();

} // namespace scoring
