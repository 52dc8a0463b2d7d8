#pragma once

#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

// Names whose characters take more than one code unit, and the check that a cut of one keeps whole
// characters (grapheme clusters) of it.
namespace reportstest {

// One character each, of more than one code unit: a letter outside the basic plane (a surrogate
// pair), a letter with a combining accent, a family emoji of joined people, a flag, a Devanagari
// conjunct, a Korean syllable in conjoining jamo.
inline QStringList multiUnitCharacters()
{
    return {QStringLiteral("\U00020BB7"),
        QStringLiteral("e\u0301"),
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"),
        QStringLiteral("\U0001F1EF\U0001F1F5"),
        QStringLiteral("\u0915\u094D\u0937"),
        QStringLiteral("\u1100\u1161\u11A8")};
}

// Names of such characters: the two batters whose names differ only in their last word, "José" with
// its accent combining, and a Devanagari name.
inline QStringList multiUnitNames()
{
    return {QStringLiteral("A\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7"
                           "\U00020BB7\U00020BB7 Alpha"),
        QStringLiteral("A\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7"
                       "\U00020BB7\U00020BB7 Bravo"),
        QStringLiteral("Jose\u0301 Alvarez-Villanueva"),
        QStringLiteral("\u0915\u094D\u0937\u094D\u092E\u094D\u092F \u0936\u094D\u0930\u0940")};
}

// Whether a character of text starts at the code unit at (its start and its end count).
inline bool atCharacterStart(const QString& text, qsizetype at)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    return finder.isAtBoundary();
}

// Whether part stands in name from a character's start to a character's end, no half of a
// surrogate pair in it and no "?" the name does not have.
inline bool wholeCharactersOf(const QString& part, const QString& name)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part.at(i).isHighSurrogate() != (i + 1 < part.size() && part.at(i + 1).isLowSurrogate())
            || (part.at(i).isLowSurrogate() && !(i > 0 && part.at(i - 1).isHighSurrogate()))) {
            return false;
        }
    }
    if (part.contains(u'?') && !name.contains(u'?')) {
        return false;
    }
    for (qsizetype at = name.indexOf(part); at >= 0; at = name.indexOf(part, at + 1)) {
        if (atCharacterStart(name, at) && atCharacterStart(name, at + part.size())) {
            return true;
        }
    }
    return false;
}

// The characters of text, one a string.
inline QStringList charactersOf(const QString& text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        characters << text.mid(from, to - from);
    }
    return characters;
}

} // namespace reportstest
