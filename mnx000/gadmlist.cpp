#include "gadmlist.h"

#include "gadmtreeview.h"
#include "gdatagrid.h"
#include "gdrw.h"
#include "gsoftkey.h"
#include "gtre_object.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kModule = QString::fromLatin1(GAdmList::ModuleCode);
constexpr int kColumns = 8;
}  // namespace

const QString &GAdmList::CommandWords()
{
    static const QString words = QStringLiteral("HILFE CREATE") + QStringLiteral("-----,").repeated(7)
                               + QStringLiteral("SWITCHSWIAPPARWNXT");
    return words;
}

GAdmList::GAdmList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GAdmList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GDataGrid(this);
    m_grid->setObjectName(QStringLiteral("LTDG_AdmList"));
    m_grid->SetColCount(kColumns);
    m_grid->SetRowCount(1);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(0);
    layout->addWidget(m_grid);
}

void GAdmList::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_grid->SetDRW(drw);
}

void GAdmList::SetCMSG_AdmList(GMessageBar *bar)
{
    m_msgBar = bar;
    m_grid->SetMsgBar(bar);
}

void GAdmList::ShowList(QTreeWidgetItem *node)
{
    if (!m_gridLoaded) {
        m_gridLoaded = true;
        m_grid->LoadGridParams(kModule, QStringLiteral("ADMLIST"), QStringLiteral("GRID"));
    }
    const int count = node ? node->childCount() : 0;
    m_grid->SetRowCount(1);
    if (count == 0)
        return;
    const GTRE_Object *first = GAdmTreeView::Object(node->child(0));
    const bool sections = first && first->RecordNode;
    m_grid->LoadColumnParams(kModule, sections ? QStringLiteral("ADMLISTSLAVE") : QStringLiteral("ADMLIST"),
                             QStringLiteral("COLUMNFIELD"));
    if (m_grid->ColCount() < kColumns)
        m_grid->SetColCount(kColumns);
    m_grid->SetFixedRows(0);
    m_grid->SetRowCount(count + 1);
    m_grid->SetFixedRows(1);
    if (m_drw) {
        m_grid->SetCells(0, 0, m_drw->GetMsgText(QStringLiteral("U0001LFDNR")));
        m_grid->SetCells(1, 0, m_drw->GetMsgText(QStringLiteral("U0001") + (first ? first->Kind : QString())));
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *child = node->child(i);
        const GTRE_Object *object = GAdmTreeView::Object(child);
        const int row = i + 1;
        m_grid->SetCells(1, row, child->text(0));
        if (!sections || !object) {
            m_grid->SetCells(0, row, QString::number(row));
            continue;
        }
        m_grid->SetCells(0, row, QString::number(object->Lfdnr));
        const QString values[] = {object->IniTyp,   object->Referenz, object->DatumFirst,
                                  object->DatumChange, object->UserName, object->Port};
        for (int c = 0; c < 6; ++c)
            m_grid->SetCells(c + 2, row, values[c]);
    }
    // Each node's children are measured afresh: columns fitted to a longer
    // list before do not stay that wide.
    for (int col = m_grid->Columns().Count(); col < m_grid->ColCount(); ++col)
        m_grid->SetColWidths(col, m_grid->DefaultColWidth());
    m_grid->FitUnsetColumns(screen()->availableGeometry().width());
}

void GAdmList::EnterList(QTreeWidgetItem *node)
{
    m_keyMode[1] = node && node->childCount() == 0 ? QLatin1Char('0') : QLatin1Char('1');
    if (!m_softkey)
        return;
    m_softkey->SetApplCmd(CommandWords());
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetSoftkeys(SoftkeySet());
}
