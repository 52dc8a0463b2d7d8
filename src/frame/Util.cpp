/*
 * Text and number helpers: a split that fills a 1-based array, an in-place replace-all, and 16-bit
 * max and min. Both utSplit overloads share one template, so a QVariantList and a QStringList are
 * filled alike.
 */
#include "frame/Util.h"

namespace UTIL {

namespace {

template <typename List> int splitInto(List& parts, const QString& text, const QString& delim)
{
    const QStringList pieces = delim.isEmpty() ? QStringList {text} : text.split(delim, Qt::KeepEmptyParts);
    const int n = int(pieces.size());
    // The array needs n + 1 slots because element 0 stays unused. For example, "a,,b" split at ","
    // gives three pieces, so the array grows to 4 and parts 1 to 3 become "a", empty and "b".
    if (parts.size() < n + 1) {
        parts.resize(n + 1);
    }
    for (int k = 1; k <= n; ++k) {
        parts[k] = pieces.at(k - 1);
    }
    return n;
}

} // namespace

int utSplit(QVariantList& parts, const QString& text, const QString& delim)
{
    return splitInto(parts, text, delim);
}

int utSplit(QStringList& parts, const QString& text, const QString& delim)
{
    return splitInto(parts, text, delim);
}

QString utReplaceAll(QString& text, const QString& find, const QString& replacement)
{
    if (!find.isEmpty()) {
        // QString::replace resumes after each inserted replacement, so it is never replaced again.
        text.replace(find, replacement, Qt::CaseSensitive);
    }
    return text;
}

qint16 utMax(qint16 a, qint16 b)
{
    return a > b ? a : b;
}

qint16 utMin(qint16 a, qint16 b)
{
    return a < b ? a : b;
}

} // namespace UTIL
