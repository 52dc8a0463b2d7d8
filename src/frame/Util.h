#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Small text and number helpers of the UTIL module.
namespace UTIL {

// Splits text at every delim into parts 1..n of the array and returns n (1 plus the number of
// delimiters; an empty text gives 1 with part 1 empty). Element 0 is never written. An array with
// fewer than n + 1 elements grows to n + 1, keeping its contents (new elements empty); a larger
// array keeps its size and the elements above n keep their values. Consecutive delimiters give empty
// parts, a delimiter at the end an empty last part. An empty delim leaves the whole text as part 1.
int utSplit(QVariantList& parts, const QString& text, const QString& delim);
int utSplit(QStringList& parts, const QString& text, const QString& delim);

// Replaces every occurrence of find in text, left to right, case-sensitive, without searching the
// inserted replacement again; changes text and returns it. An empty find leaves text unchanged.
QString utReplaceAll(QString& text, const QString& find, const QString& replacement);

qint16 utMax(qint16 a, qint16 b);
qint16 utMin(qint16 a, qint16 b);

} // namespace UTIL
