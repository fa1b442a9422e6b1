#include "gmsgwin.h"

#include "gdatagrid.h"
#include "gexceptionhandler.h"
#include "gparams.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString &lastEditedSql()
{
    static QString text;
    return text;
}

struct ButtonKind {
    const char *name;
    const char *captionKey;
    int result;  // -1: MsgResult stays as it is
};

// Indexed by button code - 1.
constexpr ButtonKind kButtonKinds[] = {
    {"BtnYes", "MN000YES", 0},     {"BtnNo", "MN000NO", 1},         {"BtnOk", "MN000OK", 0},
    {"BtnCancel", "MN000CANCEL", 1}, {"BtnHelp", "MN000HELP", -1},  {"BtnAbort", "MN000ABORT", 1},
    {"BtnRetry", "MN000RETRY", 3}, {"BtnIgnore", "MN000IGNORE", 0},
};

const ButtonKind *buttonKind(int code)
{
    if (code < 1 || code > int(std::size(kButtonKinds)))
        return nullptr;
    return &kButtonKinds[code - 1];
}

// The memo's statement as it is handed on: its lines keep their line
// breaks. Joined without a separator, the last word of a line ran into the
// first word of the next ("FROM kunde" and "WHERE" gave "kundeWHERE"), so a
// statement of several lines could never run again.
QString statementText(const QPlainTextEdit &memo)
{
    QString text = memo.toPlainText();
    text.remove(QLatin1Char('\r'));
    return text;
}

}  // namespace

QString LastEditedSqlText()
{
    return lastEditedSql();
}

void SetLastEditedSqlText(const QString &text)
{
    lastEditedSql() = text;
}

const QString &GMsgWin::Vocabulary()
{
    static const QString words = GSoftkeyModel::Vocabulary(
        24, {{1, "HILFE "}, {4, "CANCEL"}, {5, "IGNORE"}, {6, "CHANGE"}, {11, "EXECUT"}, {12, "------"},
             {23, "EXECUT"}, {24, "------"}});
    return words;
}

GMsgWin::GMsgWin(Form form, QWidget *owner) : QDialog(owner), m_form(form)
{
    setModal(true);
    resize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    layout->addWidget(m_body, 1);
    if (m_form == Form::Keys) {
        m_softkey = new GSoftkey(this);
        m_softkey->SetLblBgColor(kWarningColour);
        m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { Command(number); });
        layout->addWidget(m_softkey);
    } else {
        m_buttonPanel = new QWidget(this);
        m_buttonPanel->setObjectName(QStringLiteral("ButtonPanel"));
        m_buttonPanel->setFixedHeight(kButtonPanelHeight);
        layout->addWidget(m_buttonPanel);
    }
}

GMsgWin::~GMsgWin() = default;

std::unique_ptr<GMsgWin> GMsgWin::NewMsgWinKeys()
{
    return std::make_unique<GMsgWin>(Form::Keys);
}

std::unique_ptr<GMsgWin> GMsgWin::NewMsgWinButtons(int packedButtons)
{
    auto window = std::make_unique<GMsgWin>(Form::Buttons);
    window->m_buttonCodes = packedButtons;
    return window;
}

QString GMsgWin::ButtonName(int code)
{
    const ButtonKind *kind = buttonKind(code);
    return kind ? QString::fromLatin1(kind->name) : QString();
}

QString GMsgWin::ButtonCaptionKey(int code)
{
    const ButtonKind *kind = buttonKind(code);
    return kind ? QString::fromLatin1(kind->captionKey) : QString();
}

int GMsgWin::ButtonResult(int code)
{
    const ButtonKind *kind = buttonKind(code);
    return kind ? kind->result : -1;
}

void GMsgWin::Prepare()
{
    m_msgResult = 1;
    m_finished = false;
    clearContents();
    if (!m_msgTxt)
        return;
    GMSGText &message = *m_msgTxt;
    if (m_softkey && message.Action != msaMenu) {
        m_softkey->SetDRW(m_drw);
        m_softkey->SetApplCmd(Vocabulary());
        m_softkey->SetSKeyMode(QString(Vocabulary().size() / GSoftkeyModel::kWordWidth, QLatin1Char('0')));
        m_softkey->SetSoftkeys(SoftkeySet());
    }
    message.GetMessageTexts();
    if (m_varserv)
        message.Text = m_varserv->EvaluateVariables(message.Text);
    setWindowTitle(message.Caption);

    buildDisplay();
    if (message.Action == msaSql)
        buildSqlEdit();
    else if (message.Action == msaField)
        buildFieldGrid();
    if (m_form == Form::Buttons)
        buildButtons();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int GMsgWin::ShowModal()
{
    // Exceptions raised while the window is in charge are shown, not passed
    // to the handler of the window underneath.
    GExceptionHandlerGuard guard(ShowException);
    Prepare();
    exec();
    return m_msgResult;
}

void GMsgWin::clearContents()
{
    // A second Prepare builds the display anew.
    for (QWidget *child : m_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    for (QPushButton *button : m_buttons)
        button->deleteLater();
    m_buttons.clear();
    m_display = nullptr;
    m_sqlEdit = nullptr;
    m_grid = nullptr;
}

QStringList GMsgWin::displayLines() const
{
    const GMSGText &message = *m_msgTxt;
    QStringList lines{message.ApplName, message.CompName, message.Text};
    if (m_varserv) {
        const GParams &variables = m_varserv->Variables();
        for (int i = 0; i < variables.Count(); ++i) {
            const GParam *variable = variables.Items(i);
            lines.append(variable->Name + QLatin1Char('=') + ValueToText(variable->Value));
        }
    }
    return lines;
}

void GMsgWin::buildDisplay()
{
    const GMSGText &message = *m_msgTxt;
    m_display = new QTextEdit(m_body);
    m_display->setObjectName(QStringLiteral("MGWDisplay1"));
    m_display->setReadOnly(true);
    m_display->setFrameShape(QFrame::NoFrame);
    m_display->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = m_display->font();
    font.setPointSize(9);
    m_display->setFont(font);
    QPalette palette = m_display->palette();
    palette.setColor(QPalette::Base, ColorToQColor(MessageInfoColour));
    if (message.Status == msWarnung)
        palette.setColor(QPalette::Text, ColorToQColor(kWarningColour));
    m_display->setPalette(palette);
    // The text is the message's own: shown as it is, never read as markup.
    m_display->setPlainText(displayLines().join(QLatin1Char('\n')));

    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    if (message.Action == msaSql || message.Action == msaField) {
        m_display->setFixedHeight(kTextHeight);
        layout->addWidget(m_display);
    } else {
        layout->addWidget(m_display, 1);
    }
}

void GMsgWin::buildSqlEdit()
{
    m_sqlEdit = new QPlainTextEdit(m_body);
    m_sqlEdit->setObjectName(QStringLiteral("MGWxDisplay"));
    m_sqlEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sqlEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sqlEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_sqlEdit->setPlainText(m_msgTxt->SqlText);
    connect(m_sqlEdit, &QPlainTextEdit::textChanged, this,
            [this] { SetLastEditedSqlText(statementText(*m_sqlEdit)); });
    static_cast<QVBoxLayout *>(m_body->layout())->addWidget(m_sqlEdit, 1);
}

void GMsgWin::buildFieldGrid()
{
    const GMSGText &message = *m_msgTxt;
    m_grid = new GDataGrid(m_body);
    m_grid->SetDRW(m_drw);
    m_grid->LoadGridParams(QStringLiteral("000000"), QStringLiteral("MSGWIN"), QStringLiteral("GRID"));
    const int columns = int(message.FieldNames.size());
    m_grid->SetRowCount(2);
    // The grid keeps its fixed columns; fewer names than those would leave
    // title-less columns standing.
    if (m_grid->FixedCols() > columns)
        m_grid->SetFixedCols(columns);
    m_grid->SetColCount(columns);
    // A name without a collected value shows an empty cell; values read as
    // the framework writes them (a date "27.12.2026", not Qt's own form).
    const int values = message.FieldValues.Count();
    for (int col = 0; col < columns; ++col) {
        m_grid->SetCells(col, 0, message.FieldNames.at(col));
        if (col < values)
            m_grid->SetCells(col, 1, ValueToText(message.FieldValues.GetValue(col)));
    }
    m_grid->FitUnsetColumns(screen()->availableGeometry().width());
    static_cast<QVBoxLayout *>(m_body->layout())->addWidget(m_grid, 1);
}

void GMsgWin::buildButtons()
{
    for (int byte = 0; byte < 4; ++byte) {
        const int code = (m_buttonCodes >> (8 * byte)) & 0xFF;
        const ButtonKind *kind = buttonKind(code);
        // A code without a button kind would make a button that does nothing.
        if (!kind)
            continue;
        auto *button = new QPushButton(m_buttonPanel);
        button->setObjectName(QString::fromLatin1(kind->name));
        button->setText(m_drw ? m_drw->GetMsgText(QString::fromLatin1(kind->captionKey)) : QString());
        button->setProperty("voxaButtonCode", code);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, code] { PressButton(code); });
        m_buttons.append(button);
    }
    const int count = int(m_buttons.size());
    const int left = width() / 2 - (count * kButtonStep - 5) / 2;
    const int top = (kButtonPanelHeight - kButtonHeight) / 2;
    for (int i = 0; i < count; ++i) {
        m_buttons.at(i)->setGeometry(left + i * kButtonStep, top, kButtonWidth, kButtonHeight);
        m_buttons.at(i)->show();
    }
}

void GMsgWin::Command(int number)
{
    const bool ownSet = m_softkey && m_softkey->SoftAct() == SoftkeySet();
    switch (number) {
    case kCmdCancel:
        if (ownSet)
            m_msgResult = 1;
        finish();
        break;
    case kCmdChange:
        if (ownSet)
            m_msgResult = 2;
        break;
    case kCmdExecute:
        if (ownSet) {
            if (m_msgTxt && m_msgTxt->Action == msaSql && m_sqlEdit && m_drw)
                m_drw->SqlPar.SqlCmd = statementText(*m_sqlEdit);
            m_msgResult = 0;
        }
        finish();
        break;
    default:
        break;
    }
}

void GMsgWin::PressButton(int code)
{
    for (QPushButton *button : m_buttons) {
        if (button->property("voxaButtonCode").toInt() != code)
            continue;
        const int result = ButtonResult(code);
        if (result >= 0)
            m_msgResult = result;
        finish();
        return;
    }
}

void GMsgWin::finish()
{
    m_finished = true;
    done(QDialog::Accepted);
}

void GMsgWin::closeEvent(QCloseEvent *event)
{
    // The close box ends the window with the result it has.
    m_finished = true;
    QDialog::closeEvent(event);
}

void GMsgWin::reject()
{
    m_finished = true;
    QDialog::reject();
}
