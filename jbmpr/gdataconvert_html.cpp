// The program documentation as an HTML help project: one page per document,
// the contents and index sitemaps and the project file, which the help
// viewer reads.

#include "gdataconvert.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "rtftohtml.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QDir>

namespace {

const QString kBreak = QStringLiteral("\r\n");

// Writes a text of several lines as a file of the help directory, made new.
// It replaces the file of an earlier run only when all of it is written, so
// a failed write (a full disk) leaves no half page or project behind.
void writeHelpFile(const QString &name, const QStringList &lines)
{
    QDir().mkpath(platform::os::nativePath(GDataConvert::HelpDirectory()));
    ReplaceTextLines(GDataConvert::HelpDirectory() + name, lines);
}

}  // namespace

QString GDataConvert::HelpDirectory()
{
    return G_PATH_LOCAL + QStringLiteral("tmp\\");
}

void GDataConvert::ExportDocumentHtml()
{
    const int channel = SourceChannel(seVBSource);
    const QString fach = sourceField(QStringLiteral("docfach")).trimmed();
    // The compartment names the page's file in the help directory; a name
    // with a folder or drive part would write the page elsewhere.
    if (!IsPlainFileName(fach + QStringLiteral(".html")))
        throw GConvertError(QStringLiteral("Page name refused: %1").arg(fach));
    QByteArray stream;
    // A text field holds the rich text as text.
    if (!m_drw->BlobFieldStream(channel, QStringLiteral("DocText"), 0, stream)) {
        const QString text = sourceField(QStringLiteral("DocText"));
        stream = text.trimmed().isEmpty() ? QByteArray() : text.toUtf8();
    }
    const QString html = RtfToHtml(this, stream, fach);
    const QString page = fach + QStringLiteral(".html");
    m_msgBar->ShowMessageInBar(m_source.Format + QStringLiteral(": ") + page, 0, msInfo);
    writeHelpFile(page, html.split(kBreak));
    // Only a page that was written enters the project, and only once: a page
    // made again (the profile run a second time in this window) replaced its
    // file and keeps its place, with the description it has now.
    const QString title = sourceField(QStringLiteral("shortdesc")).trimmed();
    if (const qsizetype known = m_helpPages.indexOf(page); known >= 0) {
        m_helpTitles[known] = title;
    } else {
        m_helpPages.append(page);
        m_helpTitles.append(title);
    }
    WriteHelpProject();
}

void GDataConvert::WriteHelpProject()
{
    QString sitemap = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">") + kBreak
        + QStringLiteral("<HTML>") + kBreak + QStringLiteral("<HEAD>") + kBreak
        + QStringLiteral("<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">") + kBreak
        + QStringLiteral("<!-- Sitemap 1.0 -->") + kBreak + QStringLiteral("</HEAD><BODY>") + kBreak + kBreak
        + QStringLiteral("<UL>") + kBreak + kBreak;
    // Descriptions and names are attribute values of the sitemap's markup.
    for (qsizetype i = 0; i < m_helpPages.size(); ++i)
        sitemap += QStringLiteral("<LI> <OBJECT type=\"text/sitemap\">") + kBreak
            + QStringLiteral("<param name=\"Name\" value=\"") + HtmlText(m_helpTitles.value(i))
            + QStringLiteral("\">") + kBreak + QStringLiteral("<param name=\"Local\" value=\"")
            + HtmlText(m_helpPages.at(i)) + QStringLiteral("\">") + kBreak + QStringLiteral("</OBJECT>") + kBreak;
    sitemap += QStringLiteral("</UL>") + kBreak + kBreak + QStringLiteral("</BODY></HTML>");

    QStringList project{QStringLiteral("[OPTIONS]"), QStringLiteral("Compatibility=1.1 or later"),
                        QStringLiteral("Compiled File=") + m_runningProfile + QStringLiteral(".chm"),
                        QStringLiteral("Default topic=") + m_helpPages.value(0),
                        QStringLiteral("Display compile progress=No"),
                        QStringLiteral("Language=0x407 Deutsch(Deutschland)"), QString(), QStringLiteral("[FILES]")};
    project += m_helpPages;
    project.append(QStringLiteral("[ALIAS]"));
    for (const QString &page : m_helpPages)
        project.append(CopyFromTo(page, 2, 4) + QLatin1Char('=') + page);
    project.append(QStringLiteral("[MAP]"));
    for (const QString &page : m_helpPages) {
        const QString id = CopyFromTo(page, 2, 4);
        project.append(QStringLiteral("#define ") + id + QLatin1Char(' ') + FormatNumberMask(QStringLiteral("###"), id));
    }
    // Written once all three are made: a project that fails to build (a page
    // name without a number) leaves the files of the one before.
    const QStringList sitemapLines = sitemap.split(kBreak);
    writeHelpFile(m_runningProfile + QStringLiteral(".hhc"), sitemapLines);
    writeHelpFile(m_runningProfile + QStringLiteral(".hhk"), sitemapLines);
    writeHelpFile(m_runningProfile + QStringLiteral(".hhp"), project);
}
