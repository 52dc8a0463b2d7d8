#pragma once

#include <QString>

struct sqlite3;

namespace dao {

// The collation that sorts names as the alphabet does: a letter with an accent or cedilla among its
// base letter ("Álvarez" and "Ávila" before "Baker", "Çelik" before "Dent", "Peña" before "Pérez"),
// "æ", "ø", "ß" and their like as the letters they are written with, case ignored. Names alike by
// their letters keep the text columns' own order (NOCASE: ASCII letters folded, then the bytes), so
// "Pena" sorts before "Peña" and only names equal under NOCASE tie.
//
// It is registered on every connection and named only in the ORDER BY of the report queries: no
// table, index or view of a file names it, since exports, backups and the working file are opened
// by other installations, older versions and other SQLite programs that do not know it.
inline const QString ALPHABET = QStringLiteral("ALPHABET");

// An ORDER BY key of our own SQL: the column (a name of ours, not a value) sorted by ALPHABET.
QString byAlphabet(const QString& column);

// Registers ALPHABET on one connection.
void registerAlphabet(sqlite3* db);

// The letters the collation compares first: the text decomposed, its accents dropped, its case
// folded and its ligatures and special letters spelt out.
QString alphabetKey(const QString& text);

} // namespace dao
