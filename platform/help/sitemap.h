#pragma once
// The sitemap format of help contents (".hhc") and index (".hhk") files:
// nested <UL> lists whose <LI> items carry an <OBJECT type="text/sitemap">
// with <param name="Name" value="..."> and <param name="Local" value="...">.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::help {

struct SitemapEntry {
    QString name;          // the first "Name" param
    QStringList locals;    // every "Local" param, in order (index entries may have several)
    QList<SitemapEntry> children;

    QString local() const { return locals.isEmpty() ? QString() : locals.first(); }
};

// Same names, pages and children, in the same order.
bool operator==(const SitemapEntry &a, const SitemapEntry &b);
inline bool operator!=(const SitemapEntry &a, const SitemapEntry &b) { return !(a == b); }

// Reads the entries of a sitemap. Tag and attribute names are matched
// without regard to case; values may be quoted with " or ' or not at all;
// character references in values are decoded. Objects of other types (the
// "text/site properties" head) are skipped; an item without a name is kept
// when it has a page. Unclosed lists end with the text. Lists nested deeper
// than kMaxSitemapDepth levels stay on the deepest level, so a malformed
// file cannot make a tree whose walks and destruction exhaust the stack.
inline constexpr int kMaxSitemapDepth = 256;
QList<SitemapEntry> parseSitemap(const QString &html);

// Decodes the character references of an attribute value ("&amp;",
// "&auml;", "&#228;", "&#xE4;"); unknown ones stay as written.
QString decodeEntities(const QString &text);

}  // namespace platform::help
