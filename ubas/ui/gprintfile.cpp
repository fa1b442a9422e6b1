#include "gprintfile.h"

#include "gdrw.h"
#include "gvardefinition.h"

namespace {

// The value of KEY=VALUE among the lines; false when the key is missing.
bool lineValue(const QStringList &lines, const QString &key, QString &value)
{
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            value = line.mid(equals + 1).trimmed();
            return true;
        }
    }
    return false;
}

}  // namespace

GPrintFile::GPrintFile(QWidget *parent) : QWidget(parent), m_skp(this)
{
    hide();
}

GPrintFile::~GPrintFile() = default;

void GPrintFile::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_skp.SetDRW(drw);
}

QString GPrintFile::expanded(const QString &text) const
{
    return m_varServ ? m_varServ->EvaluateVariables(text) : text;
}

QString GPrintFile::TemplatePath(int index) const
{
    return LTST_Path.value(index) + LTST_PrtFile.value(index) + QLatin1Char('.') + LTST_Extension.value(index);
}

QString GPrintFile::DefaultPath() const
{
    return Path + PrtFile + QLatin1Char('.') + Extension;
}

bool GPrintFile::readDefault()
{
    m_skp.Clear();
    m_skp.Verwend = PrtVerwend;
    m_skp.Master = PrtMasterDef;
    m_skp.Slave = PrtSlave;
    m_skp.Lfdnr = 0;
    m_skp.ReadSection();
    if (!m_skp.Found)
        return false;
    QString value;
    if (lineValue(m_skp.IniValue, QStringLiteral("PATH"), value))
        Path = expanded(value);
    if (lineValue(m_skp.IniValue, QStringLiteral("FILENAME"), value))
        PrtFile = value;
    if (lineValue(m_skp.IniValue, QStringLiteral("EXTENSION"), value))
        Extension = value;
    return true;
}

void GPrintFile::readList()
{
    m_skp.Clear();
    m_skp.Verwend = PrtVerwend;
    m_skp.Master = PrtMaster;
    m_skp.Slave = PrtSlave;
    for (;;) {
        // Every record of the section, whatever its running number.
        m_skp.Lfdnr = 0;
        m_skp.ReadSection();
        if (!m_skp.Found)
            break;
        QString item, path, file, extension;
        lineValue(m_skp.IniValue, QStringLiteral("PRINTITEM"), item);
        lineValue(m_skp.IniValue, QStringLiteral("PATH"), path);
        lineValue(m_skp.IniValue, QStringLiteral("FILENAME"), file);
        lineValue(m_skp.IniValue, QStringLiteral("EXTENSION"), extension);
        LTST_PrtItem.append(expanded(item));
        LTST_Path.append(expanded(path));
        LTST_PrtFile.append(file);
        LTST_Extension.append(extension);
    }
}

void GPrintFile::ReadPrintFiles()
{
    LTST_PrtItem.clear();
    LTST_Path.clear();
    LTST_PrtFile.clear();
    LTST_Extension.clear();
    if (!m_drw)
        return;
    readDefault();
    if (!OnlyDefault)
        readList();
    Pattern = PrtFile;
}
