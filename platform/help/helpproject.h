#pragma once
// An uncompiled HTML help project: the project file (".hhp") with its
// [OPTIONS], [FILES], [ALIAS] and [MAP] sections, beside the pages, the
// contents (".hhc") and the index (".hhk") in one directory. A help file
// name "name.chm" stands for the project "name.hhp" in the same directory.
// Pages are only ever read from inside that directory.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::help {

// What a project file says, as written.
struct ProjectFile {
    QMap<QString, QString> options;           // [OPTIONS] keys in lower case -> value
    QStringList files;                        // [FILES], in order
    QList<QPair<QString, QString>> aliases;   // [ALIAS] name = page, in order
    QList<QPair<QString, int>> map;           // [MAP] #define name number, in order

    QString option(const QString &key) const { return options.value(key.toLower()); }
    // The name the [MAP] gives a number (the first one written); empty when none.
    QString mapName(int mapId) const;
    // The page of an [ALIAS] name: the exact spelling first, then regardless of case.
    QString aliasPage(const QString &name) const;
};

// Reads the text of a project file. Lines beginning with ";" are comments;
// lines before the first section and of unknown sections are skipped;
// [MAP] numbers may be decimal or "0x" hexadecimal; a [MAP] line that is no
// "#define name number" is skipped.
ProjectFile parseProjectFile(const QString &text);

// A text file of the project: UTF-8 when valid (a byte-order mark dropped),
// else Windows-1252, as files from Windows installations are.
QString decodeHelpText(const QByteArray &bytes);

// The project file that a help file name stands for: the ".chm" replaced by
// ".hhp" (a name without ".chm" gets ".hhp" appended). Windows-form paths
// ("X:\lib\hlp\a.chm") are turned native first.
QString projectPathFor(const QString &helpFile);

// Where a topic leads.
struct TopicResult {
    QString page;      // the page's native path (empty when refused or missing)
    QString fragment;  // "#name" part of the reference, without "#"
    QString error;     // why there is no page
};

class HelpProject {
public:
    // Loads the project of a help file name; on failure error() says why.
    static HelpProject open(const QString &helpFile);

    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    const QString &projectPath() const { return m_projectPath; }
    const QString &directory() const { return m_directory; }  // canonical, native
    const ProjectFile &file() const { return m_file; }
    QString title() const;
    // The contents and index files: the options name them, else the project's
    // base name with ".hhc" and ".hhk"; empty when there is none.
    QString contentsPath() const;
    QString indexPath() const;

    // The default topic: the option, else the first of [FILES].
    QString defaultTopic() const;
    // The topic reference of a map id through [MAP] and [ALIAS]; nullopt when
    // the id or its name is unknown.
    std::optional<QString> topicForMapId(int mapId) const;

    // A topic reference ("page.html", "sub\page.html#part", "a.chm::/page.html")
    // resolved inside the project directory. References that leave the
    // directory, absolute paths, URLs of other schemes and pages that do not
    // exist give an error.
    TopicResult resolve(const QString &reference) const;
    // Whether a native path lies inside the project directory.
    bool contains(const QString &nativePath) const;

private:
    QString sibling(const QString &optionKey, const QString &extension) const;

    QString m_error;
    QString m_projectPath;
    QString m_directory;
    ProjectFile m_file;
};

}  // namespace platform::help
