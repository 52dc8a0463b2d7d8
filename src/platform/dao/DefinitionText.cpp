#include "platform/dao/DefinitionText.h"

namespace dao {

namespace {

// Where the text of an SQL definition is at: in a quoted name or text, a comment, or the SQL itself.
// Answers the index just past the quoted stretch or comment that begins at i, i itself where none
// begins there, or -1 where one is left open.
qsizetype pastQuoted(const QString& sql, qsizetype i)
{
    const QChar c = sql.at(i);
    const auto closing = [&](QChar close) -> qsizetype {
        for (qsizetype j = i + 1; j < sql.size(); ++j) {
            if (sql.at(j) == close) {
                // A doubled quote stands for itself inside the quotes.
                if (close != u']' && j + 1 < sql.size() && sql.at(j + 1) == close) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        }
        return -1;
    };
    if (c == u'\'' || c == u'"' || c == u'`') {
        return closing(c);
    }
    if (c == u'[') {
        return closing(u']');
    }
    if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? -1 : end + 2;
    }
    return i;
}

// The first character at or after i that belongs to the SQL itself, past quoted names, texts and
// comments: sql.size() at the end, -1 where a quoted stretch or a comment is left open.
qsizetype nextInSql(const QString& sql, qsizetype i)
{
    while (i < sql.size()) {
        const qsizetype past = pastQuoted(sql, i);
        if (past <= i) {
            return past;
        }
        i = past;
    }
    return i;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f;
}

} // namespace

QStringList firstWords(const QString& sql, int count)
{
    QStringList words;
    qsizetype i = 0;
    while (words.size() < count) {
        while ((i = nextInSql(sql, i)) >= 0 && i < sql.size() && sql.at(i).isSpace()) {
            ++i;
        }
        if (i < 0 || i >= sql.size() || !isNameChar(sql.at(i))) {
            break;
        }
        const qsizetype start = i;
        while (i < sql.size() && isNameChar(sql.at(i))) {
            ++i;
        }
        words << sql.mid(start, i - start).toUpper();
    }
    return words;
}

DefinitionKind definitionKind(const QString& createSql)
{
    const QStringList words = firstWords(createSql, 3);
    if (words.value(0) != u"CREATE") {
        return DefinitionKind::Other;
    }
    // A file's own definitions are never of TEMP objects, which live in no file.
    const QString kind = words.value(1);
    const QString next = words.value(2);
    if (kind == u"TABLE") {
        return DefinitionKind::Table;
    }
    if (kind == u"VIRTUAL" && next == u"TABLE") {
        return DefinitionKind::VirtualTable;
    }
    if (kind == u"INDEX") {
        return DefinitionKind::Index;
    }
    if (kind == u"UNIQUE" && next == u"INDEX") {
        return DefinitionKind::UniqueIndex;
    }
    if (kind == u"VIEW") {
        return DefinitionKind::View;
    }
    if (kind == u"TRIGGER") {
        return DefinitionKind::Trigger;
    }
    return DefinitionKind::Other;
}

std::optional<QStringList> checkRulesOf(const QString& createSql)
{
    const QString& sql = createSql;
    QStringList rules;
    // Each CHECK keyword of the SQL itself, and the parenthesised expression after it.
    qsizetype i = 0;
    while ((i = nextInSql(sql, i)) >= 0 && i < sql.size()) {
        const bool keyword = sql.mid(i, 5).compare(u"CHECK", Qt::CaseInsensitive) == 0
            && (i == 0 || !isNameChar(sql.at(i - 1))) && (i + 5 >= sql.size() || !isNameChar(sql.at(i + 5)));
        if (!keyword) {
            ++i;
            continue;
        }
        // Only white space or a comment stands between the keyword and its parenthesis.
        i += 5;
        while ((i = nextInSql(sql, i)) >= 0 && i < sql.size() && sql.at(i).isSpace()) {
            ++i;
        }
        if (i < 0 || i >= sql.size() || sql.at(i) != u'(') {
            return std::nullopt;
        }
        const qsizetype open = i;
        for (int depth = 0;; ++i) {
            if ((i = nextInSql(sql, i)) < 0 || i >= sql.size()) {
                return std::nullopt;
            }
            if (sql.at(i) == u'(') {
                ++depth;
            } else if (sql.at(i) == u')' && --depth == 0) {
                break;
            }
        }
        rules << sql.mid(open + 1, i - open - 1).trimmed();
        ++i;
    }
    if (i < 0) {
        return std::nullopt;
    }
    return rules;
}

} // namespace dao
