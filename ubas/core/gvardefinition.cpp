#include "gvardefinition.h"

#include "gdrw.h"
#include "gdsreadtab.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

namespace {

const QString kDefinitions = QStringLiteral("PVA00");
const QString kValueRows = QStringLiteral("PVA03");
const QString kValueColumns = QStringLiteral("PVA10");
const QString kInstanceValues = QStringLiteral("PVA50");

const QString kGlobal = QStringLiteral("GLOBAL");
const QString kDate = QStringLiteral("DATE");
const QString kTable = QStringLiteral("TABELLE");

// The columns of a value table's value when it has no "PVA10" row.
constexpr int kDefaultFirstColumn = 1;
constexpr int kDefaultLastColumn = 120;

QString bareName(const QString &name)
{
    return name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// A variable name ends at a blank or "=". It ends at a line break or tab as
// well: no definition can hold one, and stored texts run over several lines.
bool endsName(QChar c)
{
    return c == QLatin1Char('=') || c.isSpace();
}

// Definition columns 26-30: blank columns, and anything but a number, count as 0.
int definitionNumber(const QString &columns)
{
    bool ok = false;
    const int number = columns.trimmed().toInt(&ok);
    return ok ? number : 0;
}

int columnNumber(const QString &columns)
{
    bool ok = false;
    const int number = columns.trimmed().toInt(&ok);
    if (!ok)
        throw GConvertError(NoIntegerText(columns));
    return number;
}

// The framework values that a "GLOBAL" definition can name (in upper case).
struct FrameworkValue {
    const char *name;
    QVariant (*value)();
};

const FrameworkValue kFrameworkValues[] = {
    {"G_DATE_TDY_YEAR", [] { return QVariant(G_DATE_TDY_YEAR); }},
    {"G_DATE_TDY_MONTH", [] { return QVariant(G_DATE_TDY_MONTH); }},
    {"G_DATE_TDY_DAY", [] { return QVariant(G_DATE_TDY_DAY); }},
    {"G_DATE_TDY_DAYWEEK", [] { return QVariant(G_DATE_TDY_DAYWEEK); }},
    {"G_PATH_LOCAL", [] { return QVariant(G_PATH_LOCAL); }},
    {"G_PATH_WORK", [] { return QVariant(G_PATH_WORK); }},
    {"G_PATH_APPL", [] { return QVariant(G_PATH_APPL); }},
    {"G_PATH_ICO", [] { return QVariant(G_PATH_ICO); }},
    {"G_LANGUAGE", [] { return QVariant(G_LANGUAGE); }},
    {"G_INI_APPL", [] { return QVariant(G_INI_APPL); }},
    {"G_INI_SYS", [] { return QVariant(G_INI_SYS); }},
    {"G_MSG_ALLG", [] { return QVariant(G_MSG_ALLG); }},
    {"G_MSG_SPEZ", [] { return QVariant(G_MSG_SPEZ); }},
    {"G_DB_SYS", [] { return QVariant(G_DB_SYS); }},
    {"G_DB_APPL", [] { return QVariant(G_DB_APPL); }},
    {"G_DB_ACT", [] { return QVariant(G_DB_ACT); }},
    {"G_TAB_SYS", [] { return QVariant(G_TAB_SYS); }},
    {"G_TAB_APPL", [] { return QVariant(G_TAB_APPL); }},
    {"G_TAB_ACT", [] { return QVariant(G_TAB_ACT); }},
    {"G_TAB_ACT00", [] { return QVariant(G_TAB_ACT00.value(0)); }},
    {"G_DOC_SYS", [] { return QVariant(G_DOC_SYS); }},
    {"G_DOC_ACT", [] { return QVariant(G_DOC_ACT); }},
    {"G_HLP_SYS", [] { return QVariant(G_HLP_SYS); }},
    {"G_HLP_ACT", [] { return QVariant(G_HLP_ACT); }},
    {"G_HLP_TB003", [] { return QVariant(G_HLP_TB003); }},
    {"G_SOFT_COUNT", [] { return QVariant(G_SOFT_COUNT); }},
    {"G_SOFT_COLBTN", [] { return QVariant(G_SOFT_COLBTN); }},
    {"G_SOFT_LEVEL_INI", [] { return QVariant(G_SOFT_LEVEL_INI); }},
    {"G_SOFT_STRG", [] { return QVariant(G_SOFT_STRG); }},
    {"G_SOFT_SHIFT", [] { return QVariant(G_SOFT_SHIFT); }},
    {"G_MANDANT", [] { return QVariant(G_MANDANT); }},
    {"G_DBG_APLOPTION", [] { return QVariant(G_DBG_APLOPTION); }},
    {"G_DBG_PRGOPTION", [] { return QVariant(G_DBG_PRGOPTION); }},
    {"DB_HLP_SQL", [] { return QVariant(DB_HLP_SQL); }},
    {"G_USERNAME", [] { return QVariant(G_USERNAME); }},
    {"G_USERGRP", [] { return QVariant(G_USERGRP); }},
    {"G_HOST_NAME", [] { return QVariant(G_HOST_NAME); }},
    {"G_PORT", [] { return QVariant(G_PORT); }},
    {"G_DBG_PARAM", [] { return QVariant(G_DBG_PARAM); }},
    {"G_LOGCAV_NAME", [] { return QVariant(G_LOGCAV_NAME); }},
    {"G_LOGCOMP_NAME", [] { return QVariant(G_LOGCOMP_NAME); }},
};

// False for a name that is no framework value; the value is then left alone.
bool frameworkValue(const QString &name, QVariant &value)
{
    for (const FrameworkValue &entry : kFrameworkValues) {
        if (name == QLatin1String(entry.name)) {
            value = entry.value();
            return true;
        }
    }
    return false;
}

// The framework value named by a "GLOBAL" definition: columns 42-81.
QString globalName(const QString &definition)
{
    return CopyFromTo(definition, 42, 81).trimmed().toUpper();
}

}  // namespace

GVARDefinition::GVARDefinition(QObject *owner)
    : QObject(owner), m_tab(std::make_unique<GDSReadTab>())
{
}

GVARDefinition::~GVARDefinition() = default;

void GVARDefinition::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_tab->SetDRW(drw);
}

// ---- Lookups ------------------------------------------------------------------

GParam *GVARDefinition::findKnown(const QString &name) const
{
    for (int i = 0; i < m_variables.Count(); ++i) {
        GParam *item = m_variables.Items(i);
        if (item->Name == name && item->Number == 0)
            return item;
    }
    return nullptr;
}

bool GVARDefinition::readCode(GSource source, const QString &tab, const QString &argument, int mode)
{
    m_tab->SetTab(tab);
    m_tab->SetArgument(argument);
    m_tab->SetLfdNr(0);
    m_tab->ReadCodeTable(source, mode);
    return m_tab->SrcMsg() == smsgOk;
}

void GVARDefinition::warn(const QString &text) const
{
    if (m_msgBar)
        m_msgBar->ShowMessageInBar(text, 0, msWarnung);
}

void GVARDefinition::ReadVariable(const QString &name)
{
    m_currentName = bareName(name);
    m_found = false;
    m_definitionRow.clear();
    m_valueRow.clear();
    // An empty name would read the first definition of all (prefix read).
    if (!m_currentName.isEmpty()) {
        // The first definition whose name begins with the name asked for.
        m_found = readCode(seSysTab, kDefinitions, m_currentName, 1)
               || readCode(seAppTab, kDefinitions, m_currentName, 1);
    }
    if (!m_found) {
        warn(QStringLiteral("Variable \"%1\" not found!").arg(m_currentName));
        return;
    }
    m_definitionRow = m_tab->TabVal();
    // The value row belongs to the definition found, which may be that of a
    // longer name.
    const QString definitionName = m_tab->Argument();
    if (!CopyFromTo(m_definitionRow, 32, 36).trimmed().isEmpty()
        && readCode(seAppTab, kValueRows, definitionName, 0))
        m_valueRow = m_tab->TabVal();
}

void GVARDefinition::FillVariable(const QVariant &value)
{
    if (!m_variable) {
        m_temporary = std::make_unique<GParam>();
        m_variable = m_temporary.get();
    }
    GParam &v = *m_variable;
    const QString &d = m_definitionRow;
    v.Name = m_currentName;
    v.Number = 0;
    v.Value = value;
    v.DefPrefix = CopyFromTo(d, 1, 3);
    v.VarType = CopyFromTo(d, 5, 24).trimmed();
    v.DefNumber = definitionNumber(CopyFromTo(d, 26, 30));
    v.ValueText = CopyFromTo(m_valueRow, 1, 20);
    v.ValueTable = CopyFromTo(d, 38, 57);
    v.ValueKey = CopyFromTo(d, 83, 112);
    v.DefSuffix = CopyFromTo(d, 59, 61);
}

// ---- Setting and reading values -------------------------------------------------

bool GVARDefinition::SetVariable(const QString &name, const QVariant &value)
{
    const QString bare = bareName(name);
    GParam *variable = findKnown(bare);
    if (variable) {
        m_variable = variable;
    } else {
        // The name as given: ReadVariable takes off the one "$" itself, and
        // taking off a second would make "$$A" the variable A.
        ReadVariable(name);
        if (!m_found)
            return false;
        m_variable = m_variables.AddParamItem(std::make_unique<GParam>());
        FillVariable(value);
        m_definitions.insert(bare, m_definitionRow);
        variable = m_variable;
    }
    variable->Value = value;
    if (variable->VarType.toUpper() == kGlobal) {
        // A GLOBAL variable loads the framework value, whatever was given.
        frameworkValue(globalName(m_definitions.value(bare)), variable->Value);
    } else if (variable->VarType == kDate) {
        variable->Value = ValueToText(platform::os::now().time());
    }

    // The row keeps what its fields hold, as the tables cut every key to its
    // field: a longer argument or value would fail the write and leave the
    // value of an earlier assignment standing as the instance's last one.
    m_tab->SetTab(kInstanceValues);
    m_tab->SetArgument(fittedToField(G_PORT + QLatin1Char('-') + bare, QStringLiteral("tab_arg")));
    m_tab->SetLfdNr(0);
    m_tab->SetTabRecord(fittedToField(ValueToText(variable->Value), QStringLiteral("funktion")));
    // An instance's values live as long as its programs run, which a power
    // cut ends too: their writes do not wait for the disk.
    const platform::db::QuickCommits quick(instanceValuesDatabase());
    m_tab->ReadCodeTable(seSysTab, 3);
    // The variable keeps its value and the result stays true; only the row
    // for the instance is missing, which the bar says (a lock, for example).
    if (m_tab->SrcMsg() != smsgOk)
        warn(InLanguage(QStringLiteral("Variable \"%1\" nicht gespeichert: %2"),
                        QStringLiteral("Variable \"%1\" not stored: %2"))
                 .arg(bare, G_DB_ERRTEXT));
    return true;
}

QString GVARDefinition::fittedToField(const QString &text, const QString &field) const
{
    return m_drw ? m_drw->FittedToField(SourceChannel(seSysTab), field, text) : text;
}

std::shared_ptr<platform::db::Connection> GVARDefinition::instanceValuesDatabase() const
{
    const GDBTableProperty *desc = m_drw ? m_drw->DBTabList.Desc(SourceChannel(seSysTab)) : nullptr;
    return desc ? platform::db::Connection::openAliasIfAny(desc->AliasName) : nullptr;
}

QVariant GVARDefinition::GetVariable(const QString &name)
{
    const QString bare = bareName(name);
    if (GParam *known = findKnown(bare)) {
        m_variable = known;
        const QVariant value = valueOf(known);
        m_variable = known;
        return value;
    }
    // Read anew at every use: the stand-in is not added to Variables.
    ReadVariable(name);
    auto standIn = std::make_unique<GParam>();
    m_variable = standIn.get();
    FillVariable(QStringLiteral("0"));
    // A value table may expand further variables, which replace the stand-in
    // of the moment, or throw; either way this one is the variable afterwards.
    struct KeepStandIn {
        GVARDefinition &service;
        std::unique_ptr<GParam> &standIn;
        ~KeepStandIn()
        {
            service.m_temporary = std::move(standIn);
            service.m_variable = service.m_temporary.get();
        }
    } keep{*this, standIn};
    return valueOf(standIn.get());
}

QVariant GVARDefinition::valueOf(GParam *variable)
{
    if (variable->VarType != kTable)
        return variable->Value;
    m_variable = variable;
    return ReadValuesTable();
}

QString GVARDefinition::ReadValuesTable()
{
    if (!m_variable)
        return QStringLiteral("0");
    // Copied first: the expansions below may change Variable.
    const QString table = m_variable->ValueTable.trimmed();
    const QString keyPattern = m_variable->ValueKey;

    int first = kDefaultFirstColumn;
    int last = kDefaultLastColumn;
    if (!table.isEmpty() && readCode(seSysTab, kValueColumns, table, 0)) {
        const QString columns = m_tab->TabVal();
        first = columnNumber(CopyFromTo(columns, 1, 3));
        last = columnNumber(CopyFromTo(columns, 5, 7));
    }
    const QString key = expandNested(keyPattern, Assignments::Ignored).trimmed();
    if (m_stopped)
        return QStringLiteral("0");
    QString result = QStringLiteral("0");
    // An empty key would read the first row of the value table, whatever its argument.
    if (!table.isEmpty() && !key.isEmpty() && readCode(seSysTab, table, key, 0))
        result = CopyFromTo(m_tab->TabVal(), first, last);
    return expandNested(result, Assignments::Ignored);
}

// ---- Expansion --------------------------------------------------------------------

bool GVARDefinition::ParseVariable(const QString &text, QString &prefix, QString &name, QString &suffix)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype dollar = text.indexOf(QLatin1Char('$'), from);
        if (dollar < 0)
            return false;
        qsizetype end = dollar + 1;
        while (end < text.size() && !endsName(text.at(end)))
            ++end;
        if (end > dollar + 1) {
            prefix = text.left(dollar);
            name = text.mid(dollar, end - dollar);
            suffix = text.mid(end);
            return true;
        }
        // A "$" without a name is an ordinary character.
        from = dollar + 1;
    }
}

QString GVARDefinition::EvaluateVariables(const QString &text)
{
    return expandNested(text, Assignments::Carried);
}

QString GVARDefinition::expandNested(const QString &text, Assignments assignments)
{
    if (m_nesting == 0) {
        m_substitutions = 0;
        m_stopped = false;
    }
    struct Nesting {
        int &depth;
        explicit Nesting(int &d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(m_nesting);
    return expand(text, assignments);
}

bool GVARDefinition::mayExpand(const QString &name)
{
    if (m_stopped)
        return false;
    if (m_substitutions < kMaxSubstitutions && m_nesting <= kMaxNesting) {
        ++m_substitutions;
        return true;
    }
    m_stopped = true;
    const QString text = QStringLiteral("Variable \"%1\" not expanded: the expansion stopped after %2 "
                                        "substitutions (does a value refer to itself?)")
                             .arg(bareName(name))
                             .arg(m_substitutions);
    if (m_msgBar)
        m_msgBar->ShowMessageInBar(text, 0, msWarnung);
    else
        MessageBox(text, QString(), GMsgIcon::Warning, gmbOK, gmbOK);
    return false;
}

// The text is scanned once from left to right. A variable's value is expanded
// on its own before it is put in, so what it holds can neither form a longer
// name with the text behind it nor assign anything.
QString GVARDefinition::expand(const QString &text, Assignments assignments)
{
    QString done;
    QString rest = text;
    QString prefix;
    QString name;
    QString suffix;
    while (ParseVariable(rest, prefix, name, suffix)) {
        const QString stage = done + rest;
        done += prefix;
        const QString untouched = name + suffix;
        if (!mayExpand(name))
            return done + untouched;

        QChar op;
        const QString trimmed = withoutLeadingBlanks(suffix);
        if (trimmed.size() > 1) {
            const QChar c = trimmed.at(0);
            if (c == QLatin1Char('+') || (c == QLatin1Char('=') && assignments == Assignments::Carried)) {
                op = c;
                suffix = trimmed.mid(1);
            }
        }

        QString value;
        if (op == QLatin1Char('=')) {
            // The variable takes the next word and contributes nothing itself.
            const QString word = expandNested(CutFirstWord(suffix), assignments);
            if (m_stopped)
                return done + untouched;
            SetVariable(name, word);
        } else {
            value = ValueToText(GetVariable(name));
            // A framework value (a path, the user's or the host's name) goes in
            // as it is: a "$" in it names no variable. Other values may hold
            // variables of their own, which are expanded.
            if (m_variable->VarType.toUpper() != kGlobal)
                value = expandNested(value, Assignments::Ignored);
            if (m_stopped)
                return done + untouched;
            if (op == QLatin1Char('+'))
                suffix = withoutLeadingBlanks(suffix);  // the next value follows directly
        }
        done += value;
        rest = suffix;
        if (G_DBG_APLOPTION)
            traceStage(stage, prefix, suffix, name, done + rest);
    }
    return done + rest;
}

void GVARDefinition::traceStage(const QString &text, const QString &prefix, const QString &suffix,
                                const QString &name, const QString &result) const
{
    ShowMessage(QStringLiteral("SRCText: ") + text + QStringLiteral("\nSrcPre: ") + prefix
                + QStringLiteral("\nSrcSuf: ") + suffix + QStringLiteral("\nVarName: ") + name
                + QStringLiteral("\nresult: ") + result);
}
