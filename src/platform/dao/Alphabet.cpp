#include "platform/dao/Alphabet.h"

#include <algorithm>

#include <sqlite3.h>

namespace dao {

namespace {

// Letters of their own that no decomposition takes back to a base letter, spelt as they are sorted.
QString spelt(QChar c)
{
    switch (c.unicode()) {
    case 0x00DF: // sharp s
        return QStringLiteral("ss");
    case 0x00E6: // ae
        return QStringLiteral("ae");
    case 0x0153: // oe
        return QStringLiteral("oe");
    case 0x00FE: // thorn
        return QStringLiteral("th");
    case 0x00F8: // o with stroke
        return QStringLiteral("o");
    case 0x0111: // d with stroke
    case 0x00F0: // eth
        return QStringLiteral("d");
    case 0x0142: // l with stroke
        return QStringLiteral("l");
    case 0x0131: // dotless i
        return QStringLiteral("i");
    default:
        return QString(c);
    }
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

int compareAlphabet(void*, int length1, const void* text1, int length2, const void* text2)
{
    const char* a = static_cast<const char*>(text1);
    const char* b = static_cast<const char*>(text2);
    const int byLetters
        = alphabetKey(QString::fromUtf8(a, length1)).compare(alphabetKey(QString::fromUtf8(b, length2)));
    if (byLetters != 0) {
        return byLetters < 0 ? -1 : 1;
    }
    // As NOCASE compares.
    const int byBytes = sqlite3_strnicmp(a, b, std::min(length1, length2));
    return byBytes != 0 ? byBytes : length1 - length2;
}

} // namespace

QString alphabetKey(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text.normalized(QString::NormalizationForm_KD).toCaseFolded()) {
        if (!isMark(c)) {
            key += spelt(c);
        }
    }
    return key;
}

QString byAlphabet(const QString& column)
{
    return column + QStringLiteral(" COLLATE ") + ALPHABET;
}

void registerAlphabet(sqlite3* db)
{
    const QByteArray name = ALPHABET.toUtf8();
    sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF8, nullptr, compareAlphabet, nullptr);
}

} // namespace dao
