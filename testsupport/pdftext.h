#pragma once
// The text of a PDF file, read back with pdftotext (poppler-utils, installed
// by scripts/install-deps), one string a page in reading order.

#include <QProcess>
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
