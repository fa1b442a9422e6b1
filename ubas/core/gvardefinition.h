#pragma once
// The variable service: expands "$NAME" variables in stored texts (job
// lines, messages, help queries, templates, command lines, paths) and
// carries out the assignments written in them ("$NAME=value"). Which names
// exist and where their values come from is defined in the code tables:
//   "PVA00"  definitions (system table first, then application table)
//   "PVA03"  value rows (application table)
//   "PVA10"  the value columns of a value table (system table)
//   "PVA50"  the last value set in an instance (written only)
// Each main window owns one service, sets its program values with
// SetVariable and hands stored texts to EvaluateVariables.

#include "gdsadmparam.h"  // GMessageWarningSink
#include "gparams.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform::db {
class Connection;
}

class GDRW;
class GDSReadTab;

class GVARDefinition : public QObject {
    Q_OBJECT
public:
    // An expansion that needs more substitutions than this, or nests values
    // deeper than kMaxNesting, stops with a message naming the variable: a
    // value that refers to itself, directly or through others, would
    // otherwise expand without end.
    static constexpr int kMaxSubstitutions = 1000;
    static constexpr int kMaxNesting = 50;

    explicit GVARDefinition(QObject *owner = nullptr);
    ~GVARDefinition() override;

    // Setting it sets the own code-table reader's too. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Receives the warnings (undefined variable, stopped expansion); may be
    // null. Not owned.
    GMessageWarningSink *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageWarningSink *msgBar) { m_msgBar = msgBar; }

    // The variable of the last operation; null before the first.
    GParam *Variable() const { return m_variable; }
    // The variables set so far, in the order they were first set.
    GParams &Variables() { return m_variables; }
    const GParams &Variables() const { return m_variables; }

    // The text with its variables expanded and its assignments carried out.
    QString EvaluateVariables(const QString &text);
    // Sets a variable (name with or without "$"). False when the variable has
    // no definition; the message bar then shows the warning.
    bool SetVariable(const QString &name, const QVariant &value);
    // The value of a variable; "0" for one without definition.
    QVariant GetVariable(const QString &name);

    // Reads the definition of a name (and its value row when it has one);
    // Found() tells whether there was one.
    void ReadVariable(const QString &name);
    // Fills Variable from the definition read last, with this value.
    void FillVariable(const QVariant &value);
    // The value of the "TABELLE" variable Variable, "0" when its value table
    // or row is missing. A "PVA10" row whose columns are no integers throws
    // GConvertError.
    QString ReadValuesTable();
    // Splits the text at its first variable: prefix before the "$", name from
    // the "$" up to the first blank, line break, tab or "=" (or the end),
    // suffix the rest. A "$" directly followed by one of these or by the end
    // is no variable and stays in the text. False when the text holds none.
    static bool ParseVariable(const QString &text, QString &prefix, QString &name, QString &suffix);

    // The state of the last lookup.
    bool Found() const { return m_found; }
    const QString &CurrentName() const { return m_currentName; }
    const QString &DefinitionRow() const { return m_definitionRow; }
    const QString &ValueRow() const { return m_valueRow; }

private:
    // The connection the instance values are written through; none when its alias is unknown.
    std::shared_ptr<platform::db::Connection> instanceValuesDatabase() const;
    // The text cut to the size of a field of the system code table (whole
    // when the size is not known).
    QString fittedToField(const QString &text, const QString &field) const;
    // Values and table rows that are substituted into a text are expanded
    // too, but never carry out assignments: only the caller's text does.
    enum class Assignments { Carried, Ignored };

    QString expand(const QString &text, Assignments assignments);
    QString expandNested(const QString &text, Assignments assignments);
    bool mayExpand(const QString &name);
    void traceStage(const QString &text, const QString &prefix, const QString &suffix, const QString &name,
                    const QString &result) const;

    GParam *findKnown(const QString &name) const;
    QVariant valueOf(GParam *variable);
    bool readCode(GSource source, const QString &tab, const QString &argument, int mode);
    void warn(const QString &text) const;

    QPointer<GDRW> m_drw;
    GMessageWarningSink *m_msgBar = nullptr;
    std::unique_ptr<GDSReadTab> m_tab;
    GParams m_variables;
    GParam *m_variable = nullptr;
    // Stands in for a variable read but not set; never part of Variables.
    std::unique_ptr<GParam> m_temporary;

    QString m_currentName;
    QString m_definitionRow;
    QString m_valueRow;
    bool m_found = false;
    // The definition of each variable set, so that a later set of a known
    // variable takes the framework value named in its own definition.
    QHash<QString, QString> m_definitions;

    // Bounds of the expansion under way.
    int m_nesting = 0;
    int m_substitutions = 0;
    bool m_stopped = false;
};
