#pragma once
// The template editor: the template's text, the names of the variables and
// fields its caller defined (a double click puts "{NAME}" at the cursor),
// and a save that only writes a text that is a template.

#include "reportengine.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace platform::report {

class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    explicit TemplateEditor(QWidget *parent = nullptr);
    ~TemplateEditor() override;

    // Loads the template file; a missing one gives the default template of
    // the job type for the names. False (and an error text) when the file
    // exists but cannot be read.
    bool load(const QString &path, int projectType, const QStringList &variables, const QStringList &fields);
    const QString &path() const { return m_path; }

    QString text() const;
    void setText(const QString &text);
    const QStringList &variableNames() const { return m_variables; }
    const QStringList &fieldNames() const { return m_fields; }
    // The names as listed: variables, then fields.
    QStringList listedNames() const;
    // Puts "{name}" at the cursor.
    void insertName(const QString &name);

    // Checks the text and writes it to the file; false with the error text
    // (the line of a template error) otherwise. The window closes on success.
    bool save();
    const QString &errorText() const { return m_error; }
    bool saved() const { return m_saved; }

private:
    void showError(const QString &text);

    QString m_path;
    QStringList m_variables;
    QStringList m_fields;
    QString m_error;
    bool m_saved = false;
    QPlainTextEdit *m_edit;
    QListWidget *m_names;
    QLabel *m_status;
};

}  // namespace platform::report
