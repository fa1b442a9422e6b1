// The table editor's table: opening it, the argument list, the grid and the
// memo pane, positioning and the row operations.

#include "tgtabwrk.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSplitter>

#include <algorithm>

namespace {
const QString kModule = QString::fromLatin1(TGTabwrk::ModuleCode);

QString layoutMaster(const QString &table)
{
    return QStringLiteral("DBG-") + CutAtDot(table).toUpper() + QStringLiteral("COL");
}
}  // namespace

bool TGTabwrk::runSearch(GSource source, int typ, int dir, double stat, int msg)
{
    GSearch search;
    search.SetSearch(source, 0, typ, dir, stat, msg);
    // A failure raises G_DB_ERROR, as DBSSearch does by itself.
    int failed = 0;
    GDRW1->DBSSearch(search, failed);
    if (failed)
        G_DB_ERROR = failed;
    return !failed;
}

void TGTabwrk::GetKanal()
{
    GSearch search;
    search.SetSearch(seAct00, 0, 0, 0, 0, 0);
    m_editChannel = search.Kanal;
}

void TGTabwrk::MSetTable()
{
    TBLRecordSave();
    reportRefusedRow();
    if (G_TAB_ACT00.isEmpty())
        G_TAB_ACT00.append(QString());
    G_TAB_ACT00[0] = tableCaption();
    DBBGrid1->SetDataSource(nullptr);
    m_memoField.clear();
    if (DBREdit)
        DBREdit->clear();
    // The table page's row commands stay off until the table is open: one
    // that cannot be opened leaves nothing to work on. The SQL page's
    // commands do not work on it and keep their state.
    m_keyMode1 = OverwriteStr(2, 12, QString(11, QLatin1Char('1')), m_keyMode1);
    applyKeyMode();
    try {
        for (GSource source : {seAct00, seAct01}) {
            GSearch search;
            search.SetSearch(source, 0, 1, 0, 0, 0);
            GDRW1->DefineChannel(this, search, aliasCaption(), tableCaption(), QStringLiteral("none"), atTable);
        }
    } catch (const GAbort &) {
        throw;
    } catch (const std::exception &error) {
        throw GDatabaseError(TableNotOpenedText(tableCaption(), aliasCaption(), QString::fromUtf8(error.what())));
    }
    m_openAlias = aliasCaption();
    m_openTable = tableCaption();
    m_marks->ClearMarks();
    // The strip shows no marks of the table that was open before.
    clearMarkStrip();
    setCommands(2, 12, true, true);
    const bool exchange = tableCaption().toUpper().contains(QStringLiteral("TAB00"));
    setCommands(25, 26, exchange, true);
    QCoreApplication::processEvents();
    EDTI_Tab->SetCaption(QString());
    EDTI_TabArg->SetCaption(QString());
    // The rows are shown even when their argument list cannot be read; the
    // message says why the list is missing.
    try {
        Fill_ArgList();
    } catch (const GAbort &) {
        throw;
    } catch (const std::exception &error) {
        Application_Exception(error);
    }
    Fill_Grid();
}

void TGTabwrk::Fill_ArgList()
{
    GDRW1->SqlPar.ClearSqlParam();
    GDRW1->SqlPar.Mode = QStringLiteral("T0000");
    runSearch(seAct01, 1, 1, 0, 0);
    LBox_Arg->clear();
    LBox_Arg->addItem(QStringLiteral("*"));

    const int channel = SourceChannel(seAct01);
    GMRKVonBis marks(this);
    marks.SetDRW(GDRW1);
    marks.Search.SetSearch(seAct01, 0, 1, 1, 5, 0);
    const GDBTableProperty *desc = GDRW1->DBTabList.Desc(channel);
    marks.Vz = desc ? desc->CurrentIndex : 0;
    marks.LoadIndexFields();
    if (marks.MFld.isEmpty())
        return;
    // The class the range reader compares the field by: an automatic number
    // ranges as a number (a text range on it cannot be read).
    for (const QString &field : std::as_const(marks.MFld)) {
        switch (RangeKeyClass(*GDRW1, channel, field)) {
        case gfseString:
            marks.MVon.AddValue(QStringLiteral(" "));
            marks.MBis.AddValue(QStringLiteral("\u00FC\u00FC"));
            break;
        case gfseNumeric:
            marks.MVon.AddValue(0);
            marks.MBis.AddValue(99);
            break;
        default:
            // The range does not compare a date, time or Boolean field, but
            // the reader takes each field's values at the field's place: an
            // empty place keeps the fields after it at theirs.
            marks.MVon.AddValue(QVariant());
            marks.MBis.AddValue(QVariant());
            break;
        }
    }
    GDSReadVonBis reader(this);
    reader.SetDRW(GDRW1);
    reader.TableName = G_TAB_ACT00.value(0);
    reader.AliasName = aliasCaption();
    reader.KanalSource = seAct01;
    reader.KanalDestin = seNo;
    reader.Source = troTable;
    reader.AccessKind = atTable;
    reader.Sender = this;
    reader.SetMrk(marks);
    reader.Search.SetSearch(seAct01, 0, 1, 1, 0, 0);
    QString previous;
    bool first = true;
    for (reader.ReadNextInRange(); reader.Ende != 5; reader.ReadNextInRange()) {
        const QString value = GDRW1->GetFieldValue(channel, marks.MFld.first(), -1).toString().trimmed();
        if (first || value != previous)
            LBox_Arg->addItem(value);
        previous = value;
        first = false;
        reader.Search.Dir = 2;
    }
}

void TGTabwrk::Fill_Grid()
{
    // The grid is read anew (after a load or a range function): a row still
    // being edited is posted first, as before another table opens.
    TBLRecordSave();
    reportRefusedRow();
    if (CbxMemoAct)
        CbxMemoAct->clear();
    GDRW1->SqlPar.ClearSqlParam();
    GDRW1->SqlPar.Mode = QStringLiteral("S0000");
    runSearch(seAct00, 1, 1, 0, 0);
    // The layout before the rows: bound first, the grid would read its rows
    // twice.
    DBBGrid1->LoadColumnParams(kModule, layoutMaster(tableCaption()), QStringLiteral("COLUMNFIELD"));
    DBBGrid1->SetDataSource(GDRW1->ChannelDataSource(m_editChannel));
    m_memoShown = false;
    QStringList memos;
    if (const GDBTableProperty *desc = GDRW1->DBTabList.Desc(m_editChannel))
        for (const GDBFieldDsc &field : desc->FieldDesc)
            if (field.TypeName == QLatin1String("Memo"))
                memos.append(field.FieldName);
    if (!memos.isEmpty()) {
        m_memoShown = true;
        buildEditorToolbar();
        CbxMemoAct->addItems(memos);
    }
    GEDSetMemo(memos.value(0), tableCaption());
    if (DBBGrid1->DataModel())
        connect(DBBGrid1->DataModel(), &GDataSetModel::currentRowChanged, this, &TGTabwrk::loadMemoText,
                Qt::UniqueConnection);
}

void TGTabwrk::GEDSetMemo(const QString &field, const QString &table)
{
    Q_UNUSED(table);
    if (DBREdit && !m_memoField.isEmpty())
        DBREditExit();
    m_memoField = field;
    setCommands(7, 7, false);
    if (CbxMemoAct) {
        const int index = CbxMemoAct->findText(field);
        if (index >= 0)
            CbxMemoAct->setCurrentIndex(index);
        if (CbxMemoAct->count() > 0)
            setCommands(7, 7, true);
    }
    loadMemoText();
    GEDSetGridHeight();
}

void TGTabwrk::loadMemoText()
{
    if (!DBREdit)
        return;
    QString text;
    bool row = false;
    if (!m_memoField.isEmpty()) {
        try {
            platform::db::DataSet *ds = GDRW1->ChannelDataSource(m_editChannel)
                                            ? GDRW1->ChannelDataSource(m_editChannel)->DataSet()
                                            : nullptr;
            row = ds && !ds->isEmpty();
            if (row)
                text = ds->value(m_memoField).toString();
        } catch (const platform::db::DbError &) {
            text.clear();
        }
    }
    // Without a row there is nowhere to store a memo: text typed there
    // would stay on screen and be lost when the editor is left.
    DBREdit->setReadOnly(!row);
    // Damaged rich text (cut off, or text after its closing brace) shows as
    // its source: read and written back it would lose what the reader skips.
    m_memoIsRtf = platform::rtf::isWholeRtf(text.toUtf8());
    if (m_memoIsRtf)
        platform::rtf::readRtf(text, *DBREdit->document());
    else
        DBREdit->setPlainText(text);
    DBREdit->KeepBreaksOf(text);
    DBREdit->document()->setModified(false);
    DBREdit->MemoTaken();
}

void TGTabwrk::DBREditExit()
{
    if (!DBREdit || m_memoField.isEmpty() || !DBREdit->document()->isModified())
        return;
    // The toolbar marks the editor modified at every key and click; a memo
    // only looked at stays as stored, which the editor may not show whole.
    if (!DBREdit->MemoChanged()) {
        DBREdit->document()->setModified(false);
        return;
    }
    // Rich text goes back as rich text; a plain memo (parameter lines, notes)
    // stays plain, so its readers still find their lines in it. The editor's
    // own plain-text mode decides, which only the toolbar's plain switch
    // sets: the toolbar's Plain also follows every key and click in the
    // editor, and a rich text shown there never begins with its RTF head.
    const bool rich = m_memoIsRtf && DBREdit->acceptRichText();
    const QString text = rich ? QString::fromLatin1(platform::rtf::writeRtf(*DBREdit->document()))
                              : DBREdit->MemoPlainText();
    GDataSource *source = GDRW1->ChannelDataSource(m_editChannel);
    platform::db::DataSet *ds = source ? source->DataSet() : nullptr;
    if (!ds || ds->isEmpty())
        return;
    try {
        // The memo goes into the row as the grid's edits do: stamped and posted.
        ds->edit();
        GDRW1->SetFieldValue(m_editChannel, m_memoField, -1, text);
        DBREdit->document()->setModified(false);
        DBREdit->MemoTaken();
    } catch (const std::exception &error) {
        MsgToBar(GMessageBar1, QString::fromUtf8(error.what()), 0, msWarnung);
        return;
    }
    TBLRecordSave();
}

void TGTabwrk::GEDSetGridHeight()
{
    const bool showEditor = m_memoShown && DBREdit;
    Panel4->setVisible(showEditor);
    if (showEditor) {
        const int total = std::max(m_splitter1->height(), 1);
        const int grid = m_gridHeight > 0 ? std::min(m_gridHeight, total) : total / 2;
        m_splitter1->setSizes({grid, std::max(total - grid, 0)});
    } else {
        m_splitter1->setSizes({m_splitter1->height(), 0});
    }
}

void TGTabwrk::GEDSwitchGridHeight()
{
    if (!m_gridHeightToggle) {
        m_gridHeight = m_gridHeightMax;
        m_gridHeightToggle = true;
    } else {
        m_gridHeight = m_gridHeightMin;
        m_gridHeightToggle = false;
    }
    GEDSetGridHeight();
}

void TGTabwrk::CbxMemoActChange(int index)
{
    GEDSetMemo(CbxMemoAct->itemText(index), tableCaption());
}

void TGTabwrk::DBBGrid1DblClick()
{
    // Only a memo column changes the pane; any other leaves it as it is laid
    // out until the next switch of the grid height.
    m_memoShown = false;
    GDataSetModel *model = DBBGrid1->DataModel();
    const QModelIndex current = DBBGrid1->currentIndex();
    const GDBTableProperty *desc = GDRW1->DBTabList.Desc(m_editChannel);
    if (model && desc && current.isValid()) {
        const int field = model->FieldOf(current.column());
        if (field >= 0 && field < desc->FieldDesc.size() &&
            desc->FieldDesc.at(field).TypeName == QLatin1String("Memo")) {
            m_memoShown = true;
            buildEditorToolbar();
            GEDSetMemo(desc->FieldDesc.at(field).FieldName, tableCaption());
        }
    }
}

void TGTabwrk::GEDSetCursor(const QString &keyText)
{
    m_keyChanged = false;
    QStringList parts;
    SplitStr(keyText, QStringLiteral(";"), parts);
    GDRW1->SqlPar.ClearSqlParam();
    const GDBTableProperty *desc = GDRW1->DBTabList.Desc(m_editChannel);
    if (desc && desc->CurrentIndex < desc->IndexDesc.size()) {
        const QStringList &fields = desc->IndexDesc.at(desc->CurrentIndex).Fields;
        for (int i = 0; i < fields.size() && i < parts.size(); ++i) {
            GDRW1->SqlPar.CmpField.append(fields.at(i));
            GDRW1->SqlPar.CmpFieldVal.AddValue(parts.at(i));
        }
    }
    GDRW1->SqlPar.Mode = QStringLiteral("S0000");
    runSearch(seAct00, 1, 4, 1, 1);
}

// ---- Row operations ----------------------------------------------------------

bool TGTabwrk::editDataSetActive() const
{
    GDataSource *source = GDRW1->ChannelDataSource(m_editChannel);
    platform::db::DataSet *ds = source ? source->DataSet() : nullptr;
    return ds && (ds->state() == platform::db::DataSet::State::Edit ||
                  ds->state() == platform::db::DataSet::State::Insert);
}

bool TGTabwrk::editsStoredRowBesides(int row) const
{
    GDataSource *source = GDRW1->ChannelDataSource(m_editChannel);
    platform::db::DataSet *ds = source ? source->DataSet() : nullptr;
    return ds && ds->state() == platform::db::DataSet::State::Edit && ds->recNo() - 1 != row;
}

namespace {

// The values by which the grid tells a row from another: a memo by more
// than the line its cell shows.
QVariantList rowValues(const QAbstractItemModel &model, int row)
{
    QVariantList values;
    for (int c = 0; c < model.columnCount(); ++c)
        values.append(model.index(row, c).data(GDataSetModel::CompareValueRole));
    return values;
}

}  // namespace

// A stored row held in edit (a value taken from the field help) is posted
// when the grid goes to another row, so the values typed there are stored in
// their own row instead of being refused.
void TGTabwrk::DBBGrid1RowChange(const QModelIndex &current)
{
    if (!current.isValid() || !editsStoredRowBesides(current.row()))
        return;
    QAbstractItemModel *model = DBBGrid1->model();
    const int place = current.row();
    const QVariantList chosen = rowValues(*model, place);
    const int column = current.column();
    TBLPost(2);
    // The post put the grid back on the posted row, and a changed key may
    // have moved the rows: the grid goes on to the chosen row where it now
    // stands, by its values, never to another row at its old place. Of rows
    // with the same values (a table without key) the one nearest to the old
    // place is the chosen one.
    const int rows = model->rowCount();
    for (int distance = 0; distance <= std::max(place, rows); ++distance) {
        for (int row : {place - distance, place + distance}) {
            if (row >= 0 && row < rows && rowValues(*model, row) == chosen) {
                DBBGrid1->setCurrentIndex(model->index(row, column));
                return;
            }
        }
    }
}

void TGTabwrk::reportRefusedRow() const
{
    if (editDataSetActive())
        ShowMessage(G_DB_ERRTEXT);
}

void TGTabwrk::TblRecord_edit()
{
    DBBGrid1->SetOptions(GDBGridOption::Editing | GDBGridOption::Titles | GDBGridOption::Indicator |
                         GDBGridOption::ColumnResize | GDBGridOption::ColLines | GDBGridOption::RowLines |
                         GDBGridOption::Tabs | GDBGridOption::ConfirmDelete | GDBGridOption::CancelOnExit);
}

void TGTabwrk::TblRecord_insert()
{
    DBBGrid1->SetInpDir(ingCol);
    DBBGrid1->setFocus();
    DBBGrid1->SetReadOnly(false);
    QStringList keyFields;
    QVariantList keyValues;
    if (const GDBTableProperty *desc = GDRW1->DBTabList.Desc(m_editChannel);
        desc && desc->CurrentIndex < desc->IndexDesc.size()) {
        keyFields = desc->IndexDesc.at(desc->CurrentIndex).Fields;
        for (const QString &field : std::as_const(keyFields))
            keyValues.append(GDRW1->GetFieldValue(m_editChannel, field, -1));
    }
    runSearch(seAct00, 3, 1, 1, 1);
    // The kept key goes into the new row as it stands; the post that
    // follows writes the row once, with its whole key.
    for (int i = 0; i < keyFields.size(); ++i) {
        try {
            GDRW1->SetFieldValue(m_editChannel, keyFields.at(i), -1, keyValues.at(i));
        } catch (const std::exception &) {
            // A value the new row does not take is left for the user.
        }
    }
    TBLPost(1);
    TblRecord_edit();
}

void TGTabwrk::TBLPost(int stampType)
{
    DBBGrid1->SetInpDir(ingRow);
    if (!editDataSetActive())
        return;
    GSearch search;
    search.SetSearch(seAct00, 0, 5, 1, 1, 1);
    TblRecord_edit();
    GDRW1->StampRecord(stampType, m_editChannel);
    GDRW1->DBSSearch(search);
    if (DBBGrid1->DataModel())
        DBBGrid1->DataModel()->Resync();
}

void TGTabwrk::TBLRecordSave()
{
    GDataSource *source = GDRW1->ChannelDataSource(m_editChannel);
    platform::db::DataSet *ds = source ? source->DataSet() : nullptr;
    if (!ds)
        return;
    if (ds->state() == platform::db::DataSet::State::Insert)
        TBLPost(1);
    else if (ds->state() == platform::db::DataSet::State::Edit)
        TBLPost(2);
}

void TGTabwrk::TblRecord_delete()
{
    GMSGText question;
    question.SetDRW(GDRW1);
    if (MsgAsk(question, QString(), 14, msNachricht, 1) == 1)
        return;  // No
    DBBGrid1->SetReadOnly(false);
    TblRecord_edit();
    const bool deleted = runSearch(seAct00, 4, 1, 1, 1);
    // The grid follows the cursor only: after the last row went, the cursor
    // stands on a row the grid still holds, and the gone row would stay
    // shown. A delete therefore has the grid read its rows anew.
    if (deleted)
        DBBGrid1->SetDataSource(GDRW1->ChannelDataSource(m_editChannel));
    else if (DBBGrid1->DataModel())
        DBBGrid1->DataModel()->Resync();
    // A delete the database refused is not reported as done.
    if (deleted)
        MsgToBar(GMessageBar1, QString(), 15, msNachricht);
    else
        MsgToBar(GMessageBar1, G_DB_ERRTEXT, 0, msWarnung);
}

void TGTabwrk::WriteParams()
{
    MsgToBar(GMessageBar1, QString(), 11, msNachricht);
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("TGTabwrk.WriteParams - DBBGrid1.WriteColParams");
    // A layout that was not saved keeps the grid's failure in the bar.
    if (DBBGrid1->SaveColumnParams(kModule, layoutMaster(tableCaption()), QStringLiteral("COLUMNFIELD")))
        MsgToBar(GMessageBar1, QString(), 10, msNachricht);
}

// ---- Inputs and the argument list -------------------------------------------

void TGTabwrk::EDTI_AliasChange()
{
    InitFirstPage();
    G_DB_ACT = aliasCaption();
    Fill_TableList();
    EDTI_Table->SetCaption(QString());
    if (!G_TAB_ACT00.isEmpty())
        G_TAB_ACT00[0].clear();
    setCommands(2, 12, false);
}

void TGTabwrk::EDTI_TableChange()
{
    InitFirstPage();
    if (!tableCaption().isEmpty())
        MSetTable();
}

void TGTabwrk::EDTI_TabChange()
{
    m_keyChanged = true;
    EDTI_TabArg->SetCaption(QString());
}

void TGTabwrk::EDTI_TabArgChange()
{
    m_keyChanged = true;
    InitFirstPage();
    GEDSetCursor(EDTI_Tab->Caption() + QStringLiteral(";") + EDTI_TabArg->Caption());
}

void TGTabwrk::LBox_ArgClick()
{
    InitFirstPage();
    if (QListWidgetItem *item = LBox_Arg->currentItem())
        GEDSetCursor(item->text());
}

void TGTabwrk::LBox_ArgDblClick()
{
    InitFirstPage();
    if (LBox_Arg->currentItem() && LBox_Arg->currentItem()->text() == QLatin1String("*")) {
        Fill_ArgList();
        LBox_Arg->setCurrentRow(0);
        if (DBBGrid1->model() && DBBGrid1->model()->columnCount() > 0)
            DBBGrid1->setCurrentIndex(DBBGrid1->model()->index(std::max(DBBGrid1->currentIndex().row(), 0), 0));
    }
    DBBGrid1->setFocus();
}
