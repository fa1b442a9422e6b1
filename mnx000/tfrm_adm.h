#pragma once
// The administration window: the records of a set of parameter tables as
// one tree per table (user group, usage code, master, one section node per
// record), with the value editor of the selected section or the list of the
// selected node's children on the right. Which tables it shows comes from
// the program parameter the selector hands in.

#include "gdrw.h"
#include "gvardefinition.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class GAdmList;
class GAdmShowValues;
class GAdmTreeView;
class GDSLog;
class GHLPFldList;
class GHLPView;
class GImageList;
class GMessageBar;
class GSoftkey;
class GTRE_Object;
class QStackedWidget;
class QTreeWidgetItem;

enum GADMComp { admTreeView, admShowValues, admShowList };

class TFRM_ADM : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "002000";
    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("ADM01"); }

    // Placed below the middle of the owner, 700 x 400; a window of its own.
    explicit TFRM_ADM(QWidget *owner = nullptr);
    ~TFRM_ADM() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    QString ProgPar() const { return m_progPar; }
    void SetProgPar(const QString &par) { m_progPar = par; }
    bool bViewModal = false;
    int Result() const { return m_result; }
    GADMComp ActComp() const { return m_actComp; }

    // Builds the window on first use, loads the tree and shows it.
    void Show();
    void LoadTree();
    void LoadTableTree(const QString &alias, const QString &table);
    void ShowNode(QTreeWidgetItem *node);
    // kind 0 a new sibling before the node, 1 a new child, 2 a new last sibling.
    void NewNode(QTreeWidgetItem *node, int kind);
    void DeleteNode(QTreeWidgetItem *node);
    void SwitchPart();
    // A soft-key command as the bar hands it on.
    void SoftKeyPress(int number);

    GAdmTreeView *Tree() const { return m_tree; }
    GAdmShowValues *Editor() const { return m_editor; }
    GAdmList *List() const { return m_list; }
    GSoftkey *Softkey() const { return m_softkey; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    const QStringList &Tables() const { return m_tables; }
    QString ActAlias() const { return m_actAlias; }
    QString ActTable() const { return m_actTable; }
    // The help viewer of the field and context texts; null before the first.
    GHLPView *TextView() const { return m_textView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void loadTableSet();
    QString tableAlias(const QString &table);
    GTRE_Object *newObject(int level);
    void decorate(QTreeWidgetItem *node, int level);
    QTreeWidgetItem *setNode(QTreeWidgetItem *root, const QStringList &set);
    void enterTree();
    void showHelpText(bool context);
    void renamed(QTreeWidgetItem *node);

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    QString m_progPar;
    int m_result = -1;
    GADMComp m_actComp = admShowValues;
    bool m_built = false;
    bool m_loading = false;

    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    GAdmTreeView *m_tree = nullptr;
    QStackedWidget *m_right = nullptr;
    GAdmShowValues *m_editor = nullptr;
    GAdmList *m_list = nullptr;
    GHLPFldList *m_helpList = nullptr;
    GImageList *m_images = nullptr;
    GHLPView *m_textView = nullptr;
    std::unique_ptr<GDSLog> m_log;
    QString m_keyMode = QString(36, QLatin1Char('0'));
    QStringList m_tables;
    QHash<QString, QString> m_aliases;
    QString m_actAlias;
    QString m_actTable;
    std::vector<std::unique_ptr<GTRE_Object>> m_objects;
};
