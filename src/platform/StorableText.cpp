/*
 * Makes text fit a text column. unstorableRuns finds each stretch of refused control characters
 * together with the blanks around it. storableText rebuilds the text from those runs and moves a
 * cursor place along with it. leftWhole and withoutHalfCharacters keep surrogate pairs whole when
 * text is cut or cleaned.
 */
#include "platform/StorableText.h"

#include <algorithm>

namespace platform {

namespace {

bool refused(QChar c, TextLines lines)
{
    const char16_t u = c.unicode();
    // Several-line text keeps tabs and both line-break characters; one-line text refuses them with
    // the other controls.
    if (lines == TextLines::Several && (u == u'\t' || u == u'\n' || u == u'\r')) {
        return false;
    }
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool endsLine(QChar c, TextLines lines)
{
    return lines == TextLines::Several && (c == u'\n' || c == u'\r');
}

} // namespace

QList<UnstorableRun> unstorableRuns(QStringView text, TextLines lines)
{
    QList<UnstorableRun> runs;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!refused(text[i], lines)) {
            continue;
        }
        // The blanks before it are not yet in a run: the last run took every blank after it.
        qsizetype start = i;
        while (start > 0 && text[start - 1] == u' ') {
            --start;
        }
        qsizetype end = i + 1;
        // A run takes the blanks after it and any further refused characters, so "a \t\t b" is one
        // run from the first blank to the last.
        while (end < size && (text[end] == u' ' || refused(text[end], lines))) {
            ++end;
        }
        // The ends are tested first, so text[start - 1] and text[end] are read only inside the
        // text.
        const bool atEdge = start == 0 || end == size || endsLine(text[start - 1], lines) || endsLine(text[end], lines);
        runs.append(UnstorableRun {start, end - start, !atEdge});
        // The loop resumes after the run, whose characters are all handled.
        i = end - 1;
    }
    return runs;
}

QString storableText(QStringView text, TextLines lines, int* pos)
{
    const QList<UnstorableRun> runs = unstorableRuns(text, lines);
    if (runs.isEmpty()) {
        return text.toString();
    }
    QString kept;
    kept.reserve(text.size());
    qsizetype from = 0;
    qsizetype moved = 0; // how far *pos goes back
    for (const UnstorableRun& run : runs) {
        kept += text.mid(from, run.start - from);
        const qsizetype replacement = run.blank ? 1 : 0;
        if (run.blank) {
            kept += u' ';
        }
        from = run.start + run.length;
        // For "a \t b" with *pos 2, the run starts at 1 with length 3; *pos moves back 2 - 1 - 1 =
        // 0, landing after the blank in "a b".
        if (pos && *pos >= from) {
            moved += run.length - replacement;
        } else if (pos && *pos > run.start) {
            moved += *pos - run.start - replacement;
        }
    }
    kept += text.mid(from);
    if (pos) {
        *pos -= int(moved);
    }
    return kept;
}

QString leftWhole(QStringView text, qsizetype length)
{
    if (length >= text.size()) {
        return text.toString();
    }
    // Cutting "ab" plus an emoji at 3 would split the pair, so only "ab" is kept.
    if (length > 0 && text[length - 1].isHighSurrogate() && text[length].isLowSurrogate()) {
        --length;
    }
    // A negative length gives the empty text.
    return text.left(std::max<qsizetype>(length, 0)).toString();
}

namespace {

// Whether the unit at i is half of a pair, its partner missing.
bool isHalf(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate()) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    return c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString withoutHalfCharacters(QStringView text, int* pos)
{
    QString kept;
    kept.reserve(text.size());
    int moved = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isHalf(text, i)) {
            kept += text[i];
        } else if (pos && i < *pos) {
            ++moved;
        }
    }
    if (pos) {
        *pos -= moved;
    }
    return kept;
}

} // namespace platform
