#pragma once
// Seed rows of one table as text: UTF-8, the first line the field names
// separated by tabs, then one row a line with its values separated by tabs.
// Inside a value "\t", "\n", "\r" and "\\" stand for a tab, a line feed, a
// carriage return and a backslash; an empty value is empty text. Empty lines
// are skipped, so a file can be appended to freely.

#include <QList>
#include <QString>
#include <QStringList>

class RowsFile {
public:
    struct Row {
        int line = 0;  // 1-based line of the file
        QStringList values;
    };

    // Reads and checks a file; throws MediumError naming the file and line.
    static RowsFile read(const QString &path);
    // The same for content already in memory; path only names it in errors.
    static RowsFile parse(const QString &path, const QByteArray &content);

    const QStringList &fields() const { return m_fields; }
    const QList<Row> &rows() const { return m_rows; }

    // Resolves the escapes of one value; false with a reason on a bad escape.
    static bool unescape(const QString &raw, QString *value, QString *error);

private:
    QStringList m_fields;
    QList<Row> m_rows;
};
