#pragma once
// The list panel of the administration window: the children of a node that
// is no section, one grid row each; section children with their record's
// running number, INI type, reference and stamps.

#include <QPointer>
#include <QString>
#include <QWidget>

class GDataGrid;
class GDRW;
#include "ghlpfldlist.h"
#include "gmessagebar.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
class QTreeWidgetItem;

class GAdmList : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "002000";
    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("ADM03"); }

    explicit GAdmList(QWidget *parent = nullptr);

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    GSoftkey *CSFK_AdmList() const { return m_softkey; }
    void SetCSFK_AdmList(GSoftkey *softkey) { m_softkey = softkey; }
    GMessageBar *CMSG_AdmList() const { return m_msgBar; }
    void SetCMSG_AdmList(GMessageBar *bar);
    GHLPFldList *HLP_FldList() const { return m_helpList; }
    void SetHLP_FldList(GHLPFldList *list) { m_helpList = list; }
    GDataGrid *LTDG_AdmList() const { return m_grid; }
    // The enable string of the panel's commands.
    QString SFKModeAdmList() const { return m_keyMode; }

    void ShowList(QTreeWidgetItem *node);
    // The bar shows the panel's commands; "CREATE" only for a node without
    // children.
    void EnterList(QTreeWidgetItem *node);

private:
    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    QPointer<GSoftkey> m_softkey;
    QPointer<GMessageBar> m_msgBar;
    QPointer<GHLPFldList> m_helpList;
    GDataGrid *m_grid = nullptr;
    QString m_keyMode = QString(36, QLatin1Char('0'));
    bool m_gridLoaded = false;
};
