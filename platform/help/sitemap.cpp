#include "sitemap.h"

#include <QHash>

#include <optional>

namespace platform::help {

namespace {

constexpr qsizetype kLongestReference = 12;  // how far past its "&" the ";" of a reference may stand

struct Tag {
    QString name;  // lower case, "/ul" for a closing tag
    QHash<QString, QString> attributes;  // lower-case names -> decoded values
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Reads one tag starting after its "<"; pos ends after its ">".
Tag readTag(const QString &text, qsizetype &pos)
{
    Tag tag;
    const qsizetype length = text.size();
    qsizetype start = pos;
    while (pos < length && !isSpace(text.at(pos)) && text.at(pos) != u'>')
        ++pos;
    tag.name = text.mid(start, pos - start).toLower();
    if (tag.name.endsWith(u'/'))
        tag.name.chop(1);
    while (pos < length && text.at(pos) != u'>') {
        while (pos < length && (isSpace(text.at(pos)) || text.at(pos) == u'/'))
            ++pos;
        if (pos >= length || text.at(pos) == u'>')
            break;
        start = pos;
        while (pos < length && !isSpace(text.at(pos)) && text.at(pos) != u'=' && text.at(pos) != u'>')
            ++pos;
        const QString name = text.mid(start, pos - start).toLower();
        while (pos < length && isSpace(text.at(pos)))
            ++pos;
        QString value;
        if (pos < length && text.at(pos) == u'=') {
            ++pos;
            while (pos < length && isSpace(text.at(pos)))
                ++pos;
            if (pos < length && (text.at(pos) == u'"' || text.at(pos) == u'\'')) {
                const QChar quote = text.at(pos++);
                start = pos;
                while (pos < length && text.at(pos) != quote)
                    ++pos;
                value = text.mid(start, pos - start);
                if (pos < length)
                    ++pos;
            } else {
                start = pos;
                while (pos < length && !isSpace(text.at(pos)) && text.at(pos) != u'>')
                    ++pos;
                value = text.mid(start, pos - start);
            }
        }
        if (!name.isEmpty() && !tag.attributes.contains(name))
            tag.attributes.insert(name, decodeEntities(value));
    }
    if (pos < length)
        ++pos;
    return tag;
}

std::optional<char32_t> namedEntity(const QString &name)
{
    static const QHash<QString, char32_t> entities = {
        {QStringLiteral("amp"), U'&'},     {QStringLiteral("lt"), U'<'},      {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},    {QStringLiteral("apos"), U'\''},   {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("auml"), 0xE4},    {QStringLiteral("ouml"), 0xF6},    {QStringLiteral("uuml"), 0xFC},
        {QStringLiteral("Auml"), 0xC4},    {QStringLiteral("Ouml"), 0xD6},    {QStringLiteral("Uuml"), 0xDC},
        {QStringLiteral("szlig"), 0xDF},   {QStringLiteral("euro"), 0x20AC},  {QStringLiteral("sect"), 0xA7},
        {QStringLiteral("copy"), 0xA9},    {QStringLiteral("reg"), 0xAE},     {QStringLiteral("eacute"), 0xE9},
        {QStringLiteral("egrave"), 0xE8},  {QStringLiteral("agrave"), 0xE0},  {QStringLiteral("ccedil"), 0xE7},
    };
    const auto it = entities.constFind(name);
    if (it == entities.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace

bool operator==(const SitemapEntry &a, const SitemapEntry &b)
{
    if (a.name != b.name || a.locals != b.locals || a.children.size() != b.children.size())
        return false;
    for (qsizetype i = 0; i < a.children.size(); ++i) {
        if (!(a.children.at(i) == b.children.at(i)))
            return false;
    }
    return true;
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A reference is short: the ";" is looked for only that far, so text
        // full of "&" is read in one pass.
        const qsizetype found = c == u'&' ? QStringView(text).mid(i + 1, kLongestReference).indexOf(u';') : -1;
        const qsizetype semicolon = found < 0 ? -1 : i + 1 + found;
        if (semicolon < 0) {
            out.append(c);
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        std::optional<char32_t> code;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint value = name.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                         : name.mid(1).toUInt(&ok, 10);
            if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                code = char32_t(value);
        } else {
            code = namedEntity(name);
        }
        if (!code) {
            out.append(c);
            ++i;
            continue;
        }
        out.append(QString::fromUcs4(&*code, 1));
        i = semicolon + 1;
    }
    return out;
}

QList<SitemapEntry> parseSitemap(const QString &html)
{
    QList<SitemapEntry> root;
    // The lists being filled, innermost last. A parent list does not grow
    // while one of its entries' children is being filled, so the pointers stay valid.
    QList<QList<SitemapEntry> *> lists;
    QList<int> depths;  // the level of each list in lists, the root's being 1
    std::optional<SitemapEntry> current;
    bool inSitemapObject = false;

    const auto target = [&]() { return lists.isEmpty() ? &root : lists.last(); };

    qsizetype pos = 0;
    const qsizetype length = html.size();
    while (pos < length) {
        const qsizetype open = html.indexOf(u'<', pos);
        if (open < 0)
            break;
        if (html.mid(open, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), open + 4);
            pos = end < 0 ? length : end + 3;
            continue;
        }
        pos = open + 1;
        const Tag tag = readTag(html, pos);
        if (tag.name == u"ul") {
            if (lists.isEmpty()) {
                lists.append(&root);
                depths.append(1);
            } else {
                QList<SitemapEntry> *list = lists.last();
                // A list right after a list stays on its level: it has no item to
                // belong to; so does a list below the deepest level taken.
                const bool deeper = !list->isEmpty() && depths.last() < kMaxSitemapDepth;
                lists.append(deeper ? &list->last().children : list);
                depths.append(depths.last() + (deeper ? 1 : 0));
            }
        } else if (tag.name == u"/ul") {
            if (!lists.isEmpty()) {
                lists.removeLast();
                depths.removeLast();
            }
        } else if (tag.name == u"object") {
            inSitemapObject = tag.attributes.value(QStringLiteral("type")).compare(QStringLiteral("text/sitemap"),
                                                                                   Qt::CaseInsensitive) == 0;
            current = inSitemapObject ? std::optional<SitemapEntry>(SitemapEntry{}) : std::nullopt;
        } else if (tag.name == u"param" && inSitemapObject && current) {
            const QString name = tag.attributes.value(QStringLiteral("name")).trimmed().toLower();
            const QString value = tag.attributes.value(QStringLiteral("value"));
            if (name == u"name" && current->name.isEmpty())
                current->name = value;
            else if (name == u"local" && !value.trimmed().isEmpty())
                current->locals.append(value.trimmed());
        } else if (tag.name == u"/object") {
            if (inSitemapObject && current && (!current->name.isEmpty() || !current->locals.isEmpty()))
                target()->append(*current);
            current.reset();
            inSitemapObject = false;
        }
    }
    return root;
}

}  // namespace platform::help
