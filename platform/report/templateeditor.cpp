#include "templateeditor.h"

#include "platform/rtf/codepage.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace platform::report {

namespace {
const QString kFieldMark = QStringLiteral("  (field)");
}

TemplateEditor::TemplateEditor(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_edit = new QPlainTextEdit(this);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    m_edit->setFont(fixed);
    m_names = new QListWidget(this);
    m_names->setMaximumWidth(260);
    body->addWidget(m_edit, 1);
    body->addWidget(m_names);
    layout->addLayout(body, 1);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_names, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        QString name = item->text();
        if (name.endsWith(kFieldMark))
            name.chop(kFieldMark.size());
        insertName(name);
    });
}

TemplateEditor::~TemplateEditor() = default;

bool TemplateEditor::load(const QString &path, int projectType, const QStringList &variables,
                          const QStringList &fields)
{
    m_path = path;
    m_variables = variables;
    m_fields = fields;
    m_saved = false;
    m_names->clear();
    for (const QString &name : variables)
        m_names->addItem(name);
    for (const QString &name : fields)
        m_names->addItem(name + kFieldMark);
    setWindowTitle(windowTitle().isEmpty() ? path : windowTitle());
    QFile file(path);
    if (!file.exists()) {
        setText(writeTemplate(ReportEngine::defaultTemplate(projectType, variables, fields)));
        m_status->setText(tr("New template"));
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(tr("%1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    setText(platform::rtf::decodeTextFile(file.readAll()));
    m_status->clear();
    return true;
}

QString TemplateEditor::text() const
{
    return m_edit->toPlainText();
}

void TemplateEditor::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

QStringList TemplateEditor::listedNames() const
{
    return m_variables + m_fields;
}

void TemplateEditor::insertName(const QString &name)
{
    m_edit->textCursor().insertText(QLatin1Char('{') + name + QLatin1Char('}'));
}

bool TemplateEditor::save()
{
    ParseError parseError;
    if (!parseTemplate(text(), &parseError)) {
        showError(parseError.line > 0 ? tr("Line %1: %2").arg(parseError.line).arg(parseError.message)
                                      : parseError.message);
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        showError(tr("%1 cannot be written: %2").arg(m_path, file.errorString()));
        return false;
    }
    m_error.clear();
    m_status->setText(tr("Saved"));
    m_saved = true;
    if (isVisible())
        accept();
    return true;
}

void TemplateEditor::showError(const QString &text)
{
    m_error = text;
    m_status->setText(text);
}

}  // namespace platform::report
