#include "gadmshowvalues.h"

#include "gadmtreeview.h"
#include "gdrw.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gtre_object.h"
#include "paramtext.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QList>

#include <limits>
#include <utility>

// The steps of the window that add and delete records: a new node's key
// asked for, running numbers shifted, records written and deleted.

namespace {
constexpr int kShift = 20;
const QString kModule = QString::fromLatin1(GAdmShowValues::ModuleCode);
// Ends a transaction that failed; one the database ended already needs no end.
void rollback(platform::db::Connection &database)
{
    try {
        database.rollback();
    } catch (const platform::db::DbError &) {
    }
}

}  // namespace

// ---- New and deleted nodes ----------------------------------------------------

// Moves a section's record 20 running numbers up: the record under the new
// number is written before the old one is deleted, so the record is never
// missing when a step fails.
bool GAdmShowValues::shiftRecord(QTreeWidgetItem *sibling, GDSAdmParam &store)
{
    GTRE_Object *object = GAdmTreeView::Object(sibling);
    const bool shown = showsRecordOf(sibling);
    if (!object || numberTaken(sibling->parent(), object->Lfdnr + kShift) || !ReadKey(sibling, store))
        return false;
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("GAdmShowValues.SOVInsertItem");
    store.SetPaL(nullptr);
    store.Lfdnr = object->Lfdnr + kShift;
    if (!store.WriteParamRecord(0))
        return false;
    const QStringList lines = store.IniValue;
    GDSAdmParam old(this);
    const bool deleted = ReadKey(sibling, old) && old.DeleteRecord();
    object->Lfdnr += kShift;
    if (!deleted) {
        // The old record stays: its copy goes again, so the section is not
        // there twice.
        GDSAdmParam copy(this);
        if (ReadKey(sibling, copy))
            copy.DeleteRecord();
        object->Lfdnr -= kShift;
        return false;
    }
    // The record shown moves with it: its next write goes to the new number.
    if (shown)
        m_skp.Lfdnr = object->Lfdnr;
    // The store keeps the record it moved, under its new number.
    store.IniValue = lines;
    return true;
}

// The running number is that of a section of the set already: a record
// written under it would replace that section's record. The numbers need
// not rise along the tree, as a new child section takes 0 and goes last.
bool GAdmShowValues::numberTaken(QTreeWidgetItem *parent, int lfdnr)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const GTRE_Object *sibling = GAdmTreeView::Object(parent->child(i));
        if (sibling && sibling->RecordNode && sibling->Lfdnr == lfdnr) {
            sayNumberTaken(lfdnr, parent->child(i)->text(0));
            return true;
        }
    }
    return false;
}

void GAdmShowValues::sayNumberTaken(int lfdnr, const QString &section)
{
    if (m_msgBar)
        m_msgBar->ShowMessageInBar(InLanguage(QStringLiteral("Parametersatz nicht geschrieben: die laufende Nummer %1 "
                                                             "hat schon %2"),
                                              QStringLiteral("Parameter record not written: running number %1 "
                                                             "belongs to %2"))
                                       .arg(lfdnr)
                                       .arg(section),
                                   0, msWarnung);
}

// A running number past the highest a record's number holds would wrap
// round to the lowest ones: the section would go to the front of the set.
bool GAdmShowValues::numberFits(qint64 lfdnr)
{
    if (lfdnr <= std::numeric_limits<int>::max())
        return true;
    if (m_msgBar)
        m_msgBar->ShowMessageInBar(InLanguage(QStringLiteral("Parametersatz nicht geschrieben: die laufende Nummer "
                                                             "%1 ist zu groß"),
                                              QStringLiteral("Parameter record not written: running number %1 is "
                                                             "too large"))
                                       .arg(lfdnr),
                                   0, msWarnung);
    return false;
}

bool GAdmShowValues::NewNode(QTreeWidgetItem *node, int kind, std::unique_ptr<GTRE_Object> &object, QString &text,
                             QStringList *set)
{
    if (!node)
        return false;
    const int level = GAdmTreeView::Level(node) + (kind == 1 ? 1 : 0);
    // A table node has no key: there is no dialog for a node beside it.
    if (level < 1 || level > 4)
        return false;
    if (AdmChanged())
        WriteValues();

    GDSAdmParam read(this);
    const bool readFound = ReadKey(node, read);
    GParams params;
    params.AddParam(QStringLiteral("USERNAME"), QString(), GAdmTreeView::TextAt(node, 1));
    QString setName = QStringLiteral("FLD-ADMINUSER");
    if (level >= 2) {
        params.AddParam(QStringLiteral("VERWEND"), QString(), GAdmTreeView::TextAt(node, 2));
        setName = QStringLiteral("FLD-ADMINVERWEND");
    }
    if (level >= 3) {
        params.AddParam(QStringLiteral("MASTER"), QString(), GAdmTreeView::TextAt(node, 3));
        setName = QStringLiteral("FLD-ADMINMASTER");
    }
    if (level == 4) {
        params.AddParam(QStringLiteral("SLAVE"), QString(), readFound ? read.Slave : QString());
        params.AddParam(QStringLiteral("INITYP"), QString(), QString());
        setName = QStringLiteral("FLD-ADMIN");
    }
    for (;;) {
        if (m_keyDialog(this, setName, params) != 1)
            return false;
        if (level != 4)
            break;
        bool present = false;
        const QString iniTyp = ParamText(params, QStringLiteral("INITYP"), &present);
        if (!present || !iniTyp.trimmed().isEmpty())
            break;
        GMSGText message;
        message.SetDRW(m_drw);
        MsgShowError(message, QStringLiteral("Inityp eingeben - Schnellmessage noch über Sprache"), 0, msNachricht,
                     QString());
    }

    // The key's names as the record keeps them: the tree shows what is
    // stored, and a set named with trailing blanks is the set without them.
    const auto keyText = [&params](const char *name, bool *present = nullptr) {
        return platform::db::cutTrailingBlanks(ParamText(params, QString::fromLatin1(name), present));
    };
    auto created = std::make_unique<GTRE_Object>();
    created->Kind = GTRE_Object::LevelName(level);
    // The node bears the name its key is stored under, also an empty one: a
    // section node named otherwise would not find its record.
    static const char *const kTextKeys[] = {"", "USERNAME", "VERWEND", "MASTER", "SLAVE"};
    bool named = false;
    text = keyText(kTextKeys[level], &named);
    if (!named)
        text = QStringLiteral("NewNode");
    if (level < 4) {
        object = std::move(created);
        return true;
    }

    QTreeWidgetItem *parent = kind == 1 ? node : node->parent();
    const GTRE_Object *selected = GAdmTreeView::Object(node);
    int lfdnr = 0;
    QTreeWidgetItem *last = parent && parent->childCount() > 0 ? parent->child(parent->childCount() - 1) : nullptr;
    const GTRE_Object *lastObject = GAdmTreeView::Object(last);
    const bool shifts = kind != 1 && lastObject && lastObject->RecordNode;
    if (shifts) {
        // Every number the shift gives is checked before the first record
        // moves: it must fit, and the table must hold no record under it but
        // one of those that move up themselves (one the tree does not show
        // would be written over).
        QList<int> moving;
        for (int i = kind == 0 ? parent->indexOfChild(node) : parent->childCount() - 1;
             i >= 0 && i < parent->childCount(); ++i) {
            const GTRE_Object *sibling = GAdmTreeView::Object(parent->child(i));
            if (sibling && !numberFits(qint64(sibling->Lfdnr) + (kind == 0 ? kShift : 2 * kShift)))
                return false;
            if (sibling)
                moving.append(sibling->Lfdnr);
        }
        for (const int number : std::as_const(moving)) {
            GDSAdmParam held(this);
            if (!moving.contains(number + kShift)
                && readNumber(held, GAdmTreeView::TextAt(parent, 1), GAdmTreeView::TextAt(parent, 2),
                              GAdmTreeView::TextAt(parent, 3), number + kShift)) {
                sayNumberTaken(number + kShift, held.Slave);
                return false;
            }
        }
    }
    const QString user = keyText("USERNAME");
    const QString verwend = keyText("VERWEND");
    const QString master = keyText("MASTER");
    if (shifts)
        lfdnr = kind == 0 ? (selected ? selected->Lfdnr : 0) : lastObject->Lfdnr + 2 * kShift;
    // The dialog may name another set, and a set may stand twice in the
    // tree: a record the table holds under the new key is not written over.
    // In the node's own set the selected section's record moves away first.
    const bool ownSet = user == GAdmTreeView::TextAt(parent, 1) && verwend == GAdmTreeView::TextAt(parent, 2)
                     && master == GAdmTreeView::TextAt(parent, 3);
    if (!(shifts && kind == 0 && ownSet)) {
        GDSAdmParam held(this);
        if (readNumber(held, user, verwend, master, lfdnr)) {
            sayNumberTaken(lfdnr, held.Slave);
            return false;
        }
    }
    if (shifts) {
        if (kind == 0) {
            GDSAdmParam moved(this);
            for (int i = parent->childCount() - 1; i >= parent->indexOfChild(node) && i >= 0; --i)
                if (!shiftRecord(parent->child(i), moved))
                    return false;
        } else {
            if (!shiftRecord(last, read))
                return false;
        }
    }

    if (numberTaken(parent, lfdnr))
        return false;
    bool present = false;
    GDSAdmParam write(this);
    prepareStore(write);
    write.UserName = user;
    write.Verwend = verwend;
    write.Master = master;
    write.Lfdnr = lfdnr;
    write.Slave = keyText("SLAVE");
    const QString iniTyp = ParamText(params, QStringLiteral("INITYP"), &present);
    write.IniTyp = present ? iniTyp : (selected ? selected->IniTyp : QString());
    const QString referenz = ParamText(params, QStringLiteral("REFERENZ"), &present);
    if (present)
        write.Referenz = referenz;
    write.IniValue = read.IniValue;
    write.StrComment.clear();
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("GAdmShowValues.NewNode");
    if (!write.WriteParamRecord(0))
        return false;

    created->RecordNode = true;
    created->IniTyp = write.IniTyp;
    created->Lfdnr = lfdnr;
    created->Referenz = write.Referenz;
    GDSAdmParam stored(this);
    prepareStore(stored);
    stored.UserName = write.UserName;
    stored.Verwend = write.Verwend;
    stored.Master = write.Master;
    stored.Slave = write.Slave;
    stored.Lfdnr = lfdnr;
    stored.First = true;
    stored.ReadSection();
    if (stored.Found)
        takeStamps(*created);
    if (set)
        *set = {write.UserName, write.Verwend, write.Master};
    object = std::move(created);
    return true;
}

bool GAdmShowValues::DeleteNode(QTreeWidgetItem *node)
{
    const int level = GAdmTreeView::Level(node);
    // A table node names no key: deleting below it would empty the table.
    if (!node || level < 1)
        return false;
    GMSGText question;
    question.SetDRW(m_drw);
    if (MsgAsk(question, QString(), 14, msNachricht, 1) != 0)
        return false;
    if (AdmChanged())
        WriteValues();
    m_recordShown = false;
    if (level == 4) {
        GDSAdmParam store(this);
        return ReadKey(node, store) && store.DeleteRecord();
    }
    const QString user = GAdmTreeView::TextAt(node, 1);
    const QString verwend = level >= 2 ? GAdmTreeView::TextAt(node, 2) : QString();
    const QString master = level >= 3 ? GAdmTreeView::TextAt(node, 3) : QString();
    // An empty text would match every value of its key field.
    if (user.isEmpty() || (level >= 2 && verwend.isEmpty()) || (level >= 3 && master.isEmpty()))
        return false;
    if (!openTable())
        return false;
    GDSAdmParam store(this);
    prepareStore(store);
    // The records of the node go together or not at all: a delete that
    // fails half-way must not leave the tree showing records that are gone.
    std::shared_ptr<platform::db::Connection> database;
    try {
        database = platform::db::Connection::openAlias(m_actAlias);
        database->begin();
    } catch (const platform::db::DbError &e) {
        if (m_msgBar)
            m_msgBar->ShowMessageInBar(e.message(), 0, msWarnung);
        return false;
    }
    bool deleted = false;
    try {
        deleted = store.DeleteParamRecords(user, verwend, master);
        if (deleted)
            database->commit();
    } catch (const platform::db::DbError &e) {
        deleted = false;
        if (m_msgBar)
            m_msgBar->ShowMessageInBar(e.message(), 0, msWarnung);
    } catch (...) {
        rollback(*database);
        throw;
    }
    if (!deleted)
        rollback(*database);
    return deleted;
}
