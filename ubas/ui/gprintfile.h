#pragma once
// The template finder of the print window: the default template and the
// list of templates that the parameter store holds under the print keys.
//
// The set of master PrtMasterDef (usage PrtVerwend, section PrtSlave) holds
// the default in its lines PATH, FILENAME and EXTENSION; the set of master
// PrtMaster one section record per template with PRINTITEM, PATH, FILENAME
// and EXTENSION. PRINTITEM and PATH have their variables replaced.

#include "gdsadmparam.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class GDRW;
class GVARDefinition;

class GPrintFile : public QWidget {
    Q_OBJECT
public:
    explicit GPrintFile(QWidget *parent = nullptr);
    ~GPrintFile() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    GDSAdmParam &Skp() { return m_skp; }

    QString Pattern;
    QString Path;       // of the default template
    QString PrtFile;    // its file name without extension
    QString Extension;  // its extension
    QString PrtVerwend;
    QString PrtMaster;
    QString PrtMasterDef;
    QString PrtSlave;
    bool OnlyDefault = false;

    // One entry per template, same position in all four. A template record
    // that lacks a line gets an empty entry, so the lists stay parallel.
    QStringList LTST_PrtItem;
    QStringList LTST_Path;
    QStringList LTST_PrtFile;
    QStringList LTST_Extension;

    int Count() const { return int(LTST_PrtFile.size()); }
    // Path + file name + "." + extension of a template of the list.
    QString TemplatePath(int index) const;
    // The same of the default template.
    QString DefaultPath() const;

    // Reads the default and, unless OnlyDefault, the template list.
    void ReadPrintFiles();

private:
    QString expanded(const QString &text) const;
    bool readDefault();
    void readList();

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    GDSAdmParam m_skp;
};
