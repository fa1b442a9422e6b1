#pragma once
// The exchange of parameter tables as text: the rows of a code table (tab,
// tab_arg, lfdnr, funktion) exported to a ";"-separated file in the local
// temporary directory, or imported from one. The table editor creates one
// for each "DUMP" or "LOAD".

#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "gimagelist.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gparams.h"
#include "gvardefinition.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class GDSTabImpExp : public QWidget {
    Q_OBJECT
public:
    // The first line of every exchange file.
    static inline const QString kHeader = QStringLiteral("tab;tab_arg;lfdnr;funktion");
    static inline const QString kFormName = QStringLiteral("FLD-TABEXCHANGE");

    explicit GDSTabImpExp(QWidget *owner = nullptr);
    // The marks are the caller's: they are left alone.
    ~GDSTabImpExp() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *bar) { m_msgBar = bar; }
    // Not owned.
    GMRKVonBis *Mrk() const { return m_mrk; }
    void SetMrk(GMRKVonBis *marks) { m_mrk = marks; }
    // G_PATH_LOCAL + "tmp\" at construction.
    QString TextFilePath;

    // The file-name dialog (DatInputDialog by default); tests answer it.
    using InputDialog = std::function<int(QWidget *owner, GDRW *drw, GVARDefinition *varServ,
                                          const QString &setName, GParams &params)>;
    InputDialog FileNameDialog;

    // Exports the marked range of the table. Unattended: no dialogs.
    void ExportTable(const QString &alias, const QString &table, bool unattended, GMRKVonBis &marks,
                     const QString &fileName);
    void ImportTable(const QString &fileName, const QString &alias, const QString &table, bool unattended);
    // 1 when the name was confirmed; it is then in fileName. A name without
    // "!" must name an existing file, else it is asked again.
    int AskFileName(QString &fileName);
    // One range transfer of the four fields; false when not every row
    // arrived (the user has been told).
    bool TransferRows(const QString &srcAlias, const QString &srcTable, const QString &dstAlias,
                      const QString &dstTable, GDSTransferObject srcKind, GDSTransferObject dstKind,
                      GMRKVonBis &marks);

private:
    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    QPointer<GImageList> m_imgList;
    QPointer<GMessageBar> m_msgBar;
    GMRKVonBis *m_mrk = nullptr;
};
