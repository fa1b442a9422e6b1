// Mix profiles: the stored definition of one mixer job in the application
// code table. "T0130" lists the names, "T0131" holds the two side records
// and "T0132" the chosen fields of each side, under a key made of the name
// (35 characters) and "-SRC" or "-DST".

#include "tgmixdata.h"

#include "gdrw.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gvardefinition.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QListWidget>

#include <optional>

namespace {

const QString kTabNames = QStringLiteral("T0130");
const QString kTabSides = QStringLiteral("T0131");
const QString kTabFields = QStringLiteral("T0132");
const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kRecordLength = 255;
constexpr int kNameLength = 35;
constexpr int kListNameLength = 40;
constexpr int kSeparatorLength = 6;
constexpr int kAliasLength = 80;
constexpr int kTableLength = 30;
constexpr int kFieldLength = 40;
constexpr int kFieldStep = 10;

QString sideTag(TGMixData::Side side)
{
    return side == TGMixData::sideSource ? QStringLiteral("SRC:") : QStringLiteral("DST:");
}

// A value of 255 blanks with the text written over columns from..to, cut or
// padded to their width.
QString overwrite(const QString &record, int from, int to, const QString &text)
{
    return OverwriteStr(from, to, PadStr(text, QStringLiteral(" "), to - from + 1), record);
}

QString columns(const QString &record, int from, int to)
{
    QString text = CopyFromTo(record, from, to);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString nameRecord(const QString &name)
{
    return overwrite(SpaceStr(kRecordLength), 1, kListNameLength, name);
}

// A step's result kept as the first failure's text: the reader/writer's,
// else the fallback.
auto firstFailure(QString &failure, const QString &fallback)
{
    return [&failure, fallback](bool done) {
        if (!done && failure.isEmpty())
            failure = G_DB_ERRTEXT.isEmpty() ? fallback : G_DB_ERRTEXT;
    };
}

// A profile is several rows of the application code table: a write or a
// delete of it runs as one transaction, so that a mixer saving the same
// profile at the same moment cannot mix its rows with these and no other
// program reads a profile half written. The steps still all run, and what
// they did is committed, a failed step's refusal included.
std::optional<platform::db::WriteTransaction> profileTransaction(GDRW *drw, QString &failure)
{
    const GDBTableProperty *desc = drw ? drw->DBTabList.Desc(SourceChannel(seAppTab)) : nullptr;
    try {
        return std::optional<platform::db::WriteTransaction>(
            std::in_place, desc ? platform::db::Connection::openAliasIfAny(desc->AliasName) : nullptr);
    } catch (const platform::db::DbError &e) {
        failure = e.message();
        return std::nullopt;
    }
}

void commitProfile(std::optional<platform::db::WriteTransaction> &transaction, QString &failure)
{
    try {
        transaction->commit();
    } catch (const platform::db::DbError &e) {
        if (failure.isEmpty())
            failure = e.message();
    }
}

QString tooLong(const QString &what, int length)
{
    return InLanguage(QStringLiteral("Das Mix-Profil wurde nicht gespeichert: %1 hat mehr als %2 Zeichen"),
                      QStringLiteral("The mix profile was not written: %1 has more than %2 characters"))
        .arg(what, QString::number(length));
}

}  // namespace

QString TGMixData::ProfileKey(const QString &name, Side side)
{
    return PadStr(name, QStringLiteral(" "), kNameLength)
        + (side == sideSource ? QStringLiteral("-SRC") : QStringLiteral("-DST"));
}

void TGMixData::MReadMixProfile()
{
    ReadProfileSides();
    ReadProfileFields();
}

void TGMixData::ReadProfileSides()
{
    GDSReadTab tab;
    tab.SetDRW(GDRW1);
    const QString name = EDTI_MixTyp->Caption();
    for (const Side side : {sideSource, sideDest}) {
        tab.SetTab(kTabSides);
        tab.SetArgument(ProfileKey(name, side));
        tab.SetLfdNr(0);
        tab.ReadCodeTable(seAppTab, 0);
        if (tab.SrcMsg() != smsgOk)
            continue;
        const QString record = tab.TabRecord();
        const bool source = side == sideSource;
        ChosenList(side)->clear();
        GDSTransferObject &kind = source ? SrcTyp : DstTyp;
        const QString kindText = CopyFromTo(record, 1, 1);
        if (kindText == QLatin1String("0"))
            kind = troTable;
        else if (kindText == QLatin1String("1"))
            kind = troFile;
        setSideLabels(side);
        if (kind == troFile)
            (source ? EDTI_SepSrc : EDTI_SepDst)->SetCaption(columns(record, 3, 8));
        (source ? EDTI_AliasSrc : EDTI_AliasDst)->SetCaption(m_varServ->EvaluateVariables(columns(record, 10, 89)));
        (source ? EDTI_TableSrc : EDTI_TableDst)->SetCaption(columns(record, 91, 120));
        LoadStructure(side);
    }
}

void TGMixData::ReadProfileFields()
{
    GDSReadTab tab;
    tab.SetDRW(GDRW1);
    const QString name = EDTI_MixTyp->Caption();
    for (const Side side : {sideSource, sideDest}) {
        tab.SetTab(kTabFields);
        tab.SetArgument(ProfileKey(name, side));
        tab.SetLfdNr(0);
        for (;;) {
            tab.ReadCodeTable(seAppTab, 0);
            if (tab.SrcMsg() != smsgOk)
                break;
            ChosenList(side)->addItem(columns(tab.TabRecord(), 1, kFieldLength));
        }
    }
}

void TGMixData::showProfileMessage(int number)
{
    MSG_MixTab->ShowMessageInBar(QString(), number, msInfo);
}

void TGMixData::writeProfileLog(const QString &name, const QString &component)
{
    m_log->WriteLog(kLogStatus, name, QString::fromLatin1(ModuleCode), component, ProfileLog);
}

// Why the profile cannot be stored as it stands, or nothing. A value longer
// than its columns would be stored cut, and the profile would load another
// file or field; a name that shares its key with another stored profile would
// overwrite that profile's sides and fields.
QString TGMixData::profileRefusal(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    if (name.size() > kListNameLength)
        return tooLong(InLanguage(QStringLiteral("der Profilname"), QStringLiteral("the profile name")),
                       kListNameLength);
    for (const Side side : {sideSource, sideDest}) {
        const bool source = side == sideSource;
        const QString which = source ? InLanguage(QStringLiteral("der Quelle"), QStringLiteral("source"))
                                     : InLanguage(QStringLiteral("des Ziels"), QStringLiteral("destination"));
        const struct {
            GPInputVirtual *input;
            QString what;
            int length;
        } values[] = {
            {source ? EDTI_SepSrc : EDTI_SepDst,
             InLanguage(QStringLiteral("das Trennzeichen %1"), QStringLiteral("the %1 separator")), kSeparatorLength},
            {source ? EDTI_AliasSrc : EDTI_AliasDst,
             InLanguage(QStringLiteral("der Alias oder das Verzeichnis %1"),
                        QStringLiteral("the %1 alias or directory")),
             kAliasLength},
            {source ? EDTI_TableSrc : EDTI_TableDst,
             InLanguage(QStringLiteral("der Tabellen- oder Dateiname %1"), QStringLiteral("the %1 table or file name")),
             kTableLength},
        };
        for (const auto &value : values) {
            if (value.input->Caption().size() > value.length)
                return tooLong(value.what.arg(which), value.length);
        }
        for (const QString &field : ChosenFields(side)) {
            if (field.size() > kFieldLength)
                return tooLong(InLanguage(QStringLiteral("das Feld \"%2\" %1"), QStringLiteral("the %1 field \"%2\""))
                                   .arg(which, field),
                               kFieldLength);
        }
    }
    const QString other = nameSharingKey(tab, name);
    if (!other.isEmpty())
        return InLanguage(QStringLiteral("Das Mix-Profil wurde nicht gespeichert: seine ersten %1 Zeichen sind die "
                                         "des Profils \"%2\""),
                          QStringLiteral("The mix profile was not written: its first %1 characters are those of the "
                                         "profile \"%2\""))
            .arg(kNameLength)
            .arg(other);
    return {};
}

// Another stored profile name whose key is this name's: names alike in their
// first 35 characters share their side and field rows.
QString TGMixData::nameSharingKey(GDSReadTab &tab, const QString &name)
{
    const QString key = ProfileKey(name, sideSource);
    tab.SetTab(kTabNames);
    tab.SetArgument(QString());
    tab.SetLfdNr(0);
    for (;;) {
        tab.ReadCodeTable(seAppTab, 0);
        if (tab.SrcMsg() != smsgOk)
            return {};
        const QString stored = tab.Argument();
        if (stored != name && ProfileKey(stored, sideSource) == key)
            return stored;
    }
}

void TGMixData::MWriteMixProfile()
{
    ProfileLog.clear();
    showProfileMessage(19);
    GDSReadTab tab;
    tab.SetDRW(GDRW1);
    QString failure;
    std::optional<platform::db::WriteTransaction> transaction = profileTransaction(GDRW1, failure);
    if (!transaction) {
        MSG_MixTab->ShowMessageInBar(failure, 0, msWarnung);
        return;
    }
    const QString refusal = profileRefusal(tab);
    if (!refusal.isEmpty()) {
        MSG_MixTab->ShowMessageInBar(refusal, 0, msWarnung);
        return;
    }
    // Every step runs and the log is written whatever failed; the bar says
    // saved only when every row was written, else why the first was not
    // (a name longer than the names' column, a locked or read-only table).
    const auto keepFailure =
        firstFailure(failure, InLanguage(QStringLiteral("Das Mix-Profil konnte nicht gespeichert werden"),
                                         QStringLiteral("The mix profile could not be written")));
    keepFailure(WriteProfileName(tab));
    keepFailure(WriteProfileSides(tab));
    keepFailure(DeleteProfileFields(tab));
    keepFailure(WriteProfileFields(tab));
    writeProfileLog(GLogEvent::WriteMixProfile, QStringLiteral("TGMixData.MWriteMixProfile"));
    commitProfile(transaction, failure);
    if (failure.isEmpty())
        showProfileMessage(20);
    else
        MSG_MixTab->ShowMessageInBar(failure, 0, msWarnung);
}

void TGMixData::MDeleteMixProfile()
{
    ProfileLog.clear();
    showProfileMessage(21);
    GDSReadTab tab;
    tab.SetDRW(GDRW1);
    // As for a write: every step runs and the log is written whatever
    // failed; the bar says deleted only when every row went.
    QString failure;
    std::optional<platform::db::WriteTransaction> transaction = profileTransaction(GDRW1, failure);
    if (!transaction) {
        MSG_MixTab->ShowMessageInBar(failure, 0, msWarnung);
        return;
    }
    const auto keepFailure =
        firstFailure(failure, InLanguage(QStringLiteral("Das Mix-Profil konnte nicht gelöscht werden"),
                                         QStringLiteral("The mix profile could not be deleted")));
    keepFailure(DeleteProfileName(tab));
    // Rows that another stored name shares stay with that profile.
    if (nameSharingKey(tab, EDTI_MixTyp->Caption()).isEmpty()) {
        keepFailure(DeleteProfileSides(tab));
        keepFailure(DeleteProfileFields(tab));
    }
    writeProfileLog(GLogEvent::DeleteMixProfile, QStringLiteral("TGMixData.MDeleteMixProfile"));
    commitProfile(transaction, failure);
    if (failure.isEmpty())
        showProfileMessage(22);
    else
        MSG_MixTab->ShowMessageInBar(failure, 0, msWarnung);
}

bool TGMixData::WriteProfileName(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    tab.SetTab(kTabNames);
    tab.SetArgument(name);
    tab.SetLfdNr(0);
    tab.SetTabRecord(nameRecord(name));
    tab.ReadCodeTable(seAppTab, 3);
    ProfileLog += kTabNames + name + kLineEnd;
    return tab.SrcMsg() == smsgOk;
}

bool TGMixData::WriteProfileSides(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    bool written = true;
    for (const Side side : {sideSource, sideDest}) {
        const bool source = side == sideSource;
        const bool file = (source ? SrcTyp : DstTyp) == troFile;
        QString record = SpaceStr(kRecordLength);
        record = overwrite(record, 1, 2, file ? QStringLiteral("1") : QStringLiteral("0"));
        record = overwrite(record, 3, 8, (source ? EDTI_SepSrc : EDTI_SepDst)->Caption());
        record = overwrite(record, 10, 89, (source ? EDTI_AliasSrc : EDTI_AliasDst)->Caption());
        record = overwrite(record, 91, 120, (source ? EDTI_TableSrc : EDTI_TableDst)->Caption());
        const QString key = ProfileKey(name, side);
        tab.SetTab(kTabSides);
        tab.SetArgument(key);
        tab.SetLfdNr(0);
        tab.SetTabRecord(record);
        tab.ReadCodeTable(seAppTab, 3);
        written = written && tab.SrcMsg() == smsgOk;
        ProfileLog += sideTag(side) + kTabSides + key + QStringLiteral("REC:") + record + kLineEnd;
    }
    return written;
}

bool TGMixData::DeleteProfileFields(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    bool deleted = true;
    for (const Side side : {sideSource, sideDest}) {
        const QString key = ProfileKey(name, side);
        tab.SetTab(kTabFields);
        tab.SetArgument(key);
        tab.SetLfdNr(0);
        for (;;) {
            tab.ReadCodeTable(seAppTab, 5);
            deleted = deleted && !tab.Failed();
            if (tab.SrcMsg() != smsgOk)
                break;
            ProfileLog += QStringLiteral("DELETE - ") + sideTag(side) + kTabFields + key + QStringLiteral(":REC:")
                + tab.TabRecord() + kLineEnd;
        }
    }
    return deleted;
}

bool TGMixData::WriteProfileFields(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    bool written = true;
    for (const Side side : {sideSource, sideDest}) {
        const QString key = ProfileKey(name, side);
        const QStringList fields = ChosenFields(side);
        for (int i = 0; i < fields.size(); ++i) {
            const QString record = nameRecord(fields.at(i));
            tab.SetTab(kTabFields);
            tab.SetArgument(key);
            tab.SetLfdNr(kFieldStep * (i + 1));
            tab.SetTabRecord(record);
            tab.ReadCodeTable(seAppTab, 3);
            written = written && tab.SrcMsg() == smsgOk;
            ProfileLog += sideTag(side) + kTabFields + key + QStringLiteral("REC:") + record + kLineEnd;
        }
    }
    return written;
}

bool TGMixData::DeleteProfileName(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    tab.SetTab(kTabNames);
    tab.SetArgument(name);
    tab.SetLfdNr(0);
    if (name.isEmpty()) {
        // An empty argument reads every name of the table: only a first row
        // stored under the empty name itself is the one to delete.
        tab.ReadCodeTable(seAppTab, 0);
        if (tab.SrcMsg() != smsgOk || !tab.Argument().isEmpty())
            return !tab.Failed();
        tab.SetArgument(name);
    }
    tab.ReadCodeTable(seAppTab, 5);
    if (tab.SrcMsg() == smsgOk)
        ProfileLog += kTabNames + name + kLineEnd;
    return !tab.Failed();
}

bool TGMixData::DeleteProfileSides(GDSReadTab &tab)
{
    const QString name = EDTI_MixTyp->Caption();
    bool deleted = true;
    for (const Side side : {sideSource, sideDest}) {
        const QString key = ProfileKey(name, side);
        tab.SetTab(kTabSides);
        tab.SetArgument(key);
        tab.SetLfdNr(0);
        tab.ReadCodeTable(seAppTab, 5);
        deleted = deleted && !tab.Failed();
        if (tab.SrcMsg() == smsgOk)
            ProfileLog += sideTag(side) + kTabSides + key + QStringLiteral("REC:") + tab.TabRecord() + kLineEnd;
    }
    return deleted;
}
