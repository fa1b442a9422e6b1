// The text of a query cursor's select as the cursor reads it: its words, and
// the shape of its outermost select (the sources of its FROM clause, the
// row count its LIMIT gives).

#include "querycursor_p.h"

namespace platform::db {

SqlWords sqlWords(const QString &sql)
{
    SqlWords scanned;
    QString word;
    const qsizetype n = sql.size();
    auto flush = [&](qsizetype end) {
        if (!word.isEmpty()) {
            scanned.words.append(word.toUpper());
            scanned.ends.append(end);
        }
        word.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            flush(i);
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            for (++i; i < n; ++i) {
                if (sql.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close)
                        ++i;  // doubled inside
                    else
                        break;
                }
            }
        } else if (ch == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            flush(i);
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            flush(i);
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (ch.isLetterOrNumber() || ch == QLatin1Char('_')) {
            word.append(ch);
        } else if ((ch == QLatin1Char(':') || ch == QLatin1Char('@') || ch == QLatin1Char('$') ||
                    ch == QLatin1Char('?')) &&
                   i + 1 < n && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == QLatin1Char('_'))) {
            flush(i);
            word = ch;  // a parameter: a word of its own, not a keyword
        } else {
            flush(i);
            if (ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char(',') || ch == QLatin1Char('?')) {
                word = ch;
                flush(i + 1);
            }
        }
    }
    flush(n);
    return scanned;
}

namespace {

// Calls visit(i, depth) for each word, with its depth in parentheses, until
// visit returns false.
template <class Visit>
void walkWords(const QStringList &words, const Visit &visit)
{
    int depth = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        if (w == QLatin1String(")"))
            --depth;
        const bool more = visit(i, depth);
        if (w == QLatin1String("("))
            ++depth;
        if (!more)
            return;
    }
}

}  // namespace

bool joinsSources(const QStringList &words)
{
    // Per parenthesis level: whether its rows become rows of the result
    // (the outermost select, a sub-select or join in a FROM clause of such
    // a select, a WITH clause's select), and where in its select it is.
    struct Level {
        bool source = true;
        bool inFrom = false;
        bool selected = false;  // its SELECT came (before it: a WITH clause)
    };
    QList<Level> levels{Level()};
    for (const QString &w : words) {
        Level &top = levels.last();
        if (w == QLatin1String("(")) {
            // In a FROM clause a parenthesis holds a select or a join.
            levels.append({top.source && (top.inFrom || !top.selected), top.inFrom, false});
        } else if (w == QLatin1String(")")) {
            if (levels.size() > 1)
                levels.removeLast();
        } else if (w == QLatin1String("SELECT")) {
            top.selected = true;
            top.inFrom = false;
        } else if (w == QLatin1String("FROM")) {
            top.inFrom = true;
        } else if (top.inFrom && (w == QLatin1String(",") || w == QLatin1String("JOIN"))) {
            if (top.source)
                return true;
        } else {
            for (const char *end : {"WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW"})
                if (w == QLatin1String(end))
                    top.inFrom = false;
        }
    }
    return false;
}

qint64 QueryCursor::Cursor::limitOf(const QString &text, const SqlWords &scanned) const
{
    // "LIMIT n", "LIMIT n OFFSET m" or "LIMIT m, n" of the outermost select.
    const QStringList &words = scanned.words;
    qsizetype limitAt = -1;
    walkWords(words, [&](qsizetype i, int depth) {
        if (depth == 0 && words.at(i) == QLatin1String("LIMIT"))
            limitAt = i;
        return limitAt < 0;
    });
    if (limitAt < 0)
        return -1;
    qsizetype from = scanned.ends.at(limitAt);
    qsizetype to = text.size();
    while (to > from && (text.at(to - 1).isSpace() || text.at(to - 1) == QLatin1Char(';')))
        --to;
    const QStringList rest = words.mid(limitAt + 1);
    walkWords(rest, [&](qsizetype i, int depth) {
        if (depth != 0)
            return true;
        const qsizetype end = scanned.ends.at(limitAt + 1 + i);
        if (rest.at(i) == QLatin1String("OFFSET")) {
            to = end - rest.at(i).size();
            return false;
        }
        if (rest.at(i) == QLatin1String(",")) {
            from = end;
            return false;
        }
        return true;
    });
    try {
        Statement count = cp->prepare(QStringLiteral("SELECT ") + text.mid(from, to - from));
        // The numbers the statement gives its nameless parameters: each the
        // highest before it plus one, numbered and named ones counted.
        QList<int> nameless;
        QSet<QString> named;
        int highest = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &w = words.at(i);
            if (w == QLatin1String("?")) {
                if (scanned.ends.at(i) > from)
                    nameless.append(highest + 1);
                ++highest;
            } else if (w.startsWith(QLatin1Char('?'))) {
                highest = qMax(highest, w.mid(1).toInt());
            } else if (w.size() > 1 && QStringLiteral(":@$").contains(w.at(0)) && !named.contains(w)) {
                named.insert(w);
                ++highest;
            }
        }
        for (int p = 1; p <= sqlite3_bind_parameter_count(count.get()); ++p) {
            const char *name = sqlite3_bind_parameter_name(count.get(), p);
            const int at = name                 ? sqlite3_bind_parameter_index(stmt->get(), name)
                           : nameless.isEmpty() ? 0
                                                : nameless.takeFirst();
            if (at >= 1 && at <= params.size())
                count.bind(p, params.at(at - 1));
        }
        if (!count.step() || sqlite3_column_type(count.get(), 0) == SQLITE_NULL)
            return -1;
        const qint64 rows = sqlite3_column_int64(count.get(), 0);
        return rows < 0 ? -1 : rows;
    } catch (const DbError &) {
        return -1;  // kept rows then come on top of the cut
    }
}

}  // namespace platform::db
