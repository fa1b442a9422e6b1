#include "gdsinputpanel.h"

#include "gdrw.h"
#include "geditcontrols.h"
#include "gerrors.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kUsage = QStringLiteral("000000");
const QString kLabelMaster = QStringLiteral("IPVBLABEL");
const QString kValueMaster = QStringLiteral("IPVBVALUE");

constexpr int kNewSectionWidth = 50;
constexpr int kColumnMinWidth = 20;
constexpr int kColumnMaxWidth = 120;
constexpr int kColumnWidth = 40;

int headerNumber(const QString &text, const QString &definition)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw GConvertError(InLanguage(QStringLiteral("'%1' ist keine gültige ganze Zahl in der Kopfdefinition \"%2\""),
                                       QStringLiteral("'%1' is not a valid integer value in the header definition \"%2\""))
                                .arg(text, definition));
    return number;
}

}  // namespace

// ---- The header ---------------------------------------------------------------

GHeaderControl::GHeaderControl(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(new QStandardItemModel(0, 0, this))
{
    setModel(m_model);
    // A flat header: sections are sized, never clicked or moved.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setMaximumSectionSize(kGreatestWidth);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
    connect(this, &QHeaderView::sectionResized, this, &GHeaderControl::keepInLimits);
}

void GHeaderControl::SetSectionCount(int count)
{
    const int old = SectionCount();
    count = std::max(0, count);
    m_limits.resize(std::size_t(count));
    m_model->setColumnCount(count);
    for (int i = old; i < count; ++i)
        resizeSection(i, kNewSectionWidth);
    fitLastSection();
}

QString GHeaderControl::SectionText(int section) const
{
    return m_model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

void GHeaderControl::SetSectionText(int section, const QString &text)
{
    if (valid(section))
        m_model->setHeaderData(section, Qt::Horizontal, text, Qt::DisplayRole);
}

Qt::Alignment GHeaderControl::SectionAlignment(int section) const
{
    const QVariant value = m_model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment alignment = value.isValid() ? Qt::Alignment(value.toInt()) : defaultAlignment();
    return alignment & Qt::AlignHorizontal_Mask;
}

void GHeaderControl::SetSectionAlignment(int section, Qt::Alignment alignment)
{
    if (valid(section))
        m_model->setHeaderData(section, Qt::Horizontal, int((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                               Qt::TextAlignmentRole);
}

int GHeaderControl::SectionMinWidth(int section) const
{
    return valid(section) ? m_limits.at(std::size_t(section)).min : 0;
}

void GHeaderControl::SetSectionMinWidth(int section, int width)
{
    if (!valid(section))
        return;
    Limits &limits = m_limits.at(std::size_t(section));
    limits.min = std::clamp(width, 0, limits.max);
    SetSectionWidth(section, SectionWidth(section));
}

int GHeaderControl::SectionMaxWidth(int section) const
{
    return valid(section) ? m_limits.at(std::size_t(section)).max : kGreatestWidth;
}

void GHeaderControl::SetSectionMaxWidth(int section, int width)
{
    if (!valid(section))
        return;
    Limits &limits = m_limits.at(std::size_t(section));
    limits.max = std::clamp(width, limits.min, kGreatestWidth);
    SetSectionWidth(section, SectionWidth(section));
}

void GHeaderControl::SetSectionLimits(int section, int minWidth, int maxWidth)
{
    if (minWidth > SectionMaxWidth(section)) {
        SetSectionMaxWidth(section, maxWidth);
        SetSectionMinWidth(section, minWidth);
    } else {
        SetSectionMinWidth(section, minWidth);
        SetSectionMaxWidth(section, maxWidth);
    }
}

void GHeaderControl::SetSectionWidth(int section, int width)
{
    if (!valid(section))
        return;
    if (autoSized(section)) {
        fitLastSection();
        return;
    }
    const Limits &limits = m_limits.at(std::size_t(section));
    resizeSection(section, std::clamp(width, limits.min, limits.max));
}

void GHeaderControl::SetLastAutoSize(bool on)
{
    m_lastAutoSize = on;
    fitLastSection();
}

void GHeaderControl::resizeEvent(QResizeEvent *event)
{
    QHeaderView::resizeEvent(event);
    fitLastSection();
}

// A resize by the user or by code ends within the section's limits; a
// change of the other sections gives the automatic last one the rest.
void GHeaderControl::keepInLimits(int section, int, int newWidth)
{
    if (m_clamping || !valid(section))
        return;
    const Limits &limits = m_limits.at(std::size_t(section));
    const int width = std::clamp(newWidth, limits.min, limits.max);
    if (width != newWidth) {
        m_clamping = true;
        resizeSection(section, width);
        m_clamping = false;
    }
    if (!autoSized(section))
        fitLastSection();
}

void GHeaderControl::fitLastSection()
{
    if (!m_lastAutoSize || SectionCount() == 0 || m_clamping)
        return;
    const int last = SectionCount() - 1;
    int others = 0;
    for (int i = 0; i < last; ++i)
        others += sectionSize(i);
    const Limits &limits = m_limits.at(std::size_t(last));
    const int width = std::clamp(viewport()->width() - others, limits.min, limits.max);
    if (width == sectionSize(last))
        return;
    m_clamping = true;
    resizeSection(last, width);
    m_clamping = false;
}

// ---- The panel ----------------------------------------------------------------

GDSInputPanel::GDSInputPanel(QWidget *parent, int columns)
    : QFrame(parent), m_headerPanel(new QWidget(this)), m_hdCtrl(new GHeaderControl(m_headerPanel)),
      m_sbx(new QScrollArea(this)), m_sbxContent(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerPanel);
    layout->addWidget(m_sbx, 1);
    m_headerPanel->setFixedHeight(m_hdPnHeight);
    auto *headerLayout = new QVBoxLayout(m_headerPanel);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(m_hdCtrl);

    columns = std::max(0, columns);
    m_hdCtrl->SetSectionCount(columns);
    for (int i = 0; i < columns; ++i) {
        m_hdCtrl->SetSectionText(i, QStringLiteral("Header") + QString::number(i));
        m_hdCtrl->SetSectionAlignment(i, Qt::AlignLeft);
        m_hdCtrl->SetSectionLimits(i, kColumnMinWidth,
                                   i == columns - 1 ? GHeaderControl::kGreatestWidth : kColumnMaxWidth);
        m_hdCtrl->SetSectionWidth(i, kColumnWidth);
    }

    m_sbx->setFrameShape(QFrame::NoFrame);
    m_sbx->setWidgetResizable(false);
    m_sbx->setWidget(m_sbxContent);
    for (int i = 0; i < columns; ++i) {
        auto *column = new QWidget(m_sbxContent);
        column->setAutoFillBackground(true);
        SetPaletteColor(column, QPalette::Window, PanelColour);
        m_columns.append(column);
    }
    m_hdCtrl->SetLastAutoSize(true);

    connect(m_hdCtrl, &QHeaderView::sectionResized, this, &GDSInputPanel::sectionResized);
    // The header follows the columns when they scroll sideways.
    connect(m_sbx->horizontalScrollBar(), &QScrollBar::valueChanged, m_hdCtrl, &QHeaderView::setOffset);
    m_sbx->viewport()->installEventFilter(this);
    arrangeColumns();
}

GDSInputPanel::~GDSInputPanel()
{
    // The rows' fields may lie on the column panels: the rows free them first.
    m_editColumns = nullptr;
    m_editRows.Clear();
    m_rows.clear();
}

void GDSInputPanel::SetHdPnHeight(int height)
{
    m_hdPnHeight = std::max(0, height);
    m_headerPanel->setFixedHeight(m_hdPnHeight);
}

void GDSInputPanel::SetHeaders()
{
    const int count = std::min(Column(), int(m_headLine.size()));
    const QScopedValueRollback sizing(m_sizingSections, true);
    for (int i = 0; i < count; ++i) {
        const QString &definition = m_headLine.at(i);
        QStringList fields;
        SplitStr(definition, QStringLiteral(";"), fields);
        if (fields.size() < 6)
            throw GConvertError(InLanguage(QStringLiteral("Die Kopfdefinition \"%1\" hat weniger als sechs Felder"),
                                           QStringLiteral("The header definition \"%1\" has fewer than six fields"))
                                    .arg(definition));
        const int minWidth = headerNumber(fields.at(3), definition);
        const int maxWidth = headerNumber(fields.at(4), definition);
        const int width = headerNumber(fields.at(5), definition);
        const QString &key = fields.at(2);
        QString text = m_drw ? m_drw->GetMsgText(fields.at(1) + key) : QString();
        // A missing message comes back as "group/key/language".
        if (text.contains(QLatin1Char('/')) || text.size() < 2)
            text = key;
        m_hdCtrl->SetSectionText(i, text);
        m_hdCtrl->SetSectionAlignment(i, Qt::AlignLeft);
        m_hdCtrl->SetSectionLimits(i, minWidth, maxWidth);
        m_hdCtrl->SetSectionWidth(i, width);
    }
    arrangeColumns();
}

GDSINPList *GDSInputPanel::AddRow(const GObjectParams &descriptions)
{
    auto row = std::make_unique<GDSINPList>(this);
    row->SetDRW(m_drw);
    // Field i of the row goes into column panel i, so every field starts
    // from the row's top: the row is one line across the columns, and the
    // next row begins below its tallest field.
    int rowEnd = m_nextRowPosition;
    for (int i = 0; i < descriptions.Count(); ++i) {
        GParams *description = descriptions.Items(i);
        row->SetLastRowPosition(m_nextRowPosition);
        if (i == 0)
            row->AddField(m_labelTree, *description, kUsage, kLabelMaster, QString(), 0);
        else
            row->AddField(m_valueTree, *description, kUsage, kValueMaster, QString(), 0);
        rowEnd = std::max(rowEnd, row->LastRowPosition());
    }
    row->SetLastRowPosition(rowEnd);
    m_nextRowPosition = rowEnd;
    m_editColumns = row.get();
    m_editRows.Add(row.get());
    m_rows.push_back(std::move(row));
    arrangeColumns();
    return m_editColumns;
}

void GDSInputPanel::FitColumns()
{
    const GDSINPList *first = m_editRows.Items(0);
    if (!first)
        return;
    const QScopedValueRollback sizing(m_sizingSections, true);
    for (int i = 1; i < Column(); ++i) {
        const GPInputVirtual *field = first->EditList().Items(i);
        if (!field)
            continue;
        const int width = EstimateTextWidth(field->MaxLength(), field->font());
        m_hdCtrl->SetSectionMaxWidth(i, width);
        m_hdCtrl->SetSectionWidth(i, width);
    }
    arrangeColumns();
}

bool GDSInputPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sbx->viewport() && event->type() == QEvent::Resize)
        arrangeColumns();
    return QFrame::eventFilter(watched, event);
}

void GDSInputPanel::sectionResized(int section, int, int)
{
    // The columns follow the sections' widths, not the signal's: the header
    // may have put a resize back within the section's limits meanwhile.
    if (!m_sizingSections && !m_hdCtrl->Adjusting())
        m_hdSect = section;
    arrangeColumns();
}

// Column panels side by side, each as wide as its section and all as tall
// as the rows need, at least the height of the view.
void GDSInputPanel::arrangeColumns()
{
    const int height = std::max(m_sbx->viewport()->height(), m_nextRowPosition);
    int left = 0;
    for (int i = 0; i < Column(); ++i) {
        const int width = m_hdCtrl->SectionWidth(i);
        m_columns.at(i)->setGeometry(left, 0, width, height);
        left += width;
    }
    m_sbxContent->resize(left, height);
}
