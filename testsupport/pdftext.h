#pragma once
// The text of a PDF file, read back with pdftotext (poppler-utils, installed
// by scripts/install-deps), one string a page in reading order.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QStringList pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()))};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline QString pdfText(const QString &path)
{
    return pdfPages(path).join(QLatin1Char('\f'));
}

// The words of a PDF file as drawn, with the left edge of each in points,
// in the order of the file: where a word stands, whatever order a reader
// of the text would give the words of a right-to-left script.
struct PdfWord {
    QString text;
    double left = 0;
};

inline QList<PdfWord> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (const QRegularExpressionMatch &match : word.globalMatch(html))
        words.append({match.captured(2), match.captured(1).toDouble()});
    return words;
}
