/*
 * Gives SQLite connections the text, number and condition functions of the old engine's SQL, so
 * stored queries and formulas run unchanged. Each fnX callback reads its arguments as
 * sqlite3_value, turns text into QString through textArg, and answers through resultText,
 * resultNumber or SQLite's own result calls. In most of them a Null first argument gives Null.
 * registerJetFunctions walks the Fn table and registers each entry by name and argument count.
 * instr, mid and nz therefore appear twice, once per count, and SQLite picks the entry that
 * matches the count a call gives.
 */
#include "platform/dao/JetFunctions.h"

#include <cmath>

#include <QString>

#include <sqlite3.h>

#include "platform/Numbers.h"

namespace dao {

namespace {

// A number argument comes back as SQLite's text for it, so len(123) counts three characters.
QString textArg(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this returns.
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole values under 9e15 in magnitude lie within the doubles that hold every integer exactly.
    // They come back as integers, so val of "12" gives the integer 12 rather than 12.0; 12.5,
    // infinities and NaN stay doubles.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    } else {
        sqlite3_result_double(ctx, d);
    }
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Null and zero are false. Text is judged by the number platform::val reads from it, so "0" is
// false and "1" true.
bool truthy(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0.0;
    default:
        return platform::val(textArg(v)) != 0.0;
    }
}

// val(x): the leading number of a text; numbers pass through; Null stays Null.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(v));
        return;
    default:
        resultNumber(ctx, platform::val(textArg(v)));
    }
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Text goes through platform::val rather than SQLite's own conversion, so it is judged by its
    // leading number.
    const double d
        = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? platform::val(textArg(argv[0])) : sqlite3_value_double(argv[0]);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite evaluates all three arguments before the call. The chosen one is passed back with its
    // own type, so iif(1, 'a', 2) is text and iif(0, 'a', 2) an integer.
    sqlite3_result_value(ctx, truthy(argv[0]) ? argv[1] : argv[2]);
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // toUpper follows Unicode case rules, unlike SQLite's ASCII-only upper().
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).toLower());
}

// instr([start,] text, find): 1-based position, 0 when absent; compared without regard to case.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int start = 1;
    int first = 0;
    // With three arguments the first is the start position, and the two texts move one place
    // right.
    if (argc == 3) {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        start = sqlite3_value_int(argv[0]);
        first = 1;
        if (start < 1) {
            sqlite3_result_error(ctx, "instr: the start position must be 1 or more", -1);
            return;
        }
    }
    if (isNull(argv[first]) || isNull(argv[first + 1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textArg(argv[first]);
    const QString find = textArg(argv[first + 1]);
    // A start beyond the end plus one finds nothing: instr(5, "abc", "c") is 0.
    if (start > text.size() + 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Positions count the QString's UTF-16 units from 1: instr(2, "abcabc", "B") finds the b at
    // index 1 and gives 2.
    const qsizetype pos = text.indexOf(find, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as 2.
    sqlite3_result_int64(ctx, textArg(argv[0]).size());
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A negative count is taken as 0, and a count past the end gives the whole text.
    resultText(ctx, textArg(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // sqlite3_value_int reads a Null start as 0, which the check below refuses.
    const int start = sqlite3_value_int(argv[1]);
    if (start < 1) {
        sqlite3_result_error(ctx, "mid: the start position must be 1 or more", -1);
        return;
    }
    const QString s = textArg(argv[0]);
    // Without a length the rest of the text is taken: mid("abcdef", 2, 3) is "bcd" and
    // mid("abcdef", 2) is "bcdef". A start past the end gives empty text.
    const qsizetype len = argc == 3 ? std::max(0, sqlite3_value_int(argv[2])) : s.size();
    resultText(ctx, s.mid(start - 1, len));
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = textArg(argv[0]);
    qsizetype a = 0;
    qsizetype b = s.size();
    // Only spaces are cut, not tabs or line breaks: "  a b  " becomes "a b".
    while (a < b && s.at(a) == u' ') {
        ++a;
    }
    while (b > a && s.at(b - 1) == u' ') {
        --b;
    }
    resultText(ctx, s.mid(a, b - a));
}

// nz(x) gives 0 for Null and nz(x, y) gives y as it is. A value that is not Null passes through
// with its type.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!isNull(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
    } else if (argc == 2) {
        sqlite3_result_value(ctx, argv[1]);
    } else {
        sqlite3_result_int(ctx, 0);
    }
}

// One registration: the SQL name, the exact argument count it answers, and the callback.
struct Fn
{
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

void registerJetFunctions(sqlite3* db)
{
    static const Fn fns[] = {
        {"val", 1, fnVal},
        {"sgn", 1, fnSgn},
        {"iif", 3, fnIif},
        {"ucase", 1, fnUcase},
        {"lcase", 1, fnLcase},
        {"instr", 2, fnInstr},
        {"instr", 3, fnInstr},
        {"len", 1, fnLen},
        {"left", 2, fnLeft},
        {"right", 2, fnRight},
        {"mid", 2, fnMid},
        {"mid", 3, fnMid},
        {"trim", 1, fnTrim},
        {"nz", 1, fnNz},
        {"nz", 2, fnNz},
    };
    for (const auto& f : fns) {
        // SQLITE_DETERMINISTIC lets SQLite treat equal arguments as giving equal results and use
        // these functions in indexes. A function registered under the name and count of a built-in
        // one, such as instr, trim or iif, takes its place on this connection.
        sqlite3_create_function_v2(
            db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace dao
