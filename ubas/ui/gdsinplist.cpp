#include "gdsinplist.h"

#include "gdrw.h"
#include "ubasfkt.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

// Room kept right of a stretched field, for the vertical scroll bar.
constexpr int kStretchMargin = 18;
constexpr int kRowGap = 5;

// The text of the named entry of a field description; false when it has none.
bool entry(GParams &description, const QString &name, QString &value)
{
    GParam *param = nullptr;
    if (!description.FindParam(name, QString(), param, 0))
        return false;
    value = ValueToText(param->Value);
    return true;
}

// The entry as a whole number: fallback when it is missing, false when it
// is there but no number.
bool intEntry(GParams &description, const QString &name, int fallback, int &value)
{
    QString text;
    if (!entry(description, name, text)) {
        value = fallback;
        return true;
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        value = number;
    return ok;
}

}  // namespace

GDSINPList::GDSINPList(QWidget *parent) : QScrollArea(parent), m_content(new QWidget), m_skp(this)
{
    // No background of its own: the window's colour shows through.
    setFrameShape(QFrame::NoFrame);
    // Only the real edit laid over a field takes the focus: Tab passes over
    // the container to the window's inputs.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setWidgetResizable(false);
    setWidget(m_content);
    hide();
}

GDSINPList::~GDSINPList()
{
    ClearFields();
}

void GDSINPList::SetParent(QWidget *parent)
{
    for (const OwnedField &owned : m_fields) {
        if (owned.holder->get())
            owned.field->SetParent(nullptr);
    }
    if (parent == parentWidget())
        return;
    // Qt hides a widget it moves to another parent; the list keeps its visibility.
    const bool shown = !isHidden();
    setParent(parent);
    if (shown && parent)
        show();
}

void GDSINPList::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_skp.SetDRW(drw);
}

GPInputVirtual *GDSINPList::AddField(std::shared_ptr<GSectionTree> &tree, GParams &description,
                                     const QString &usage, const QString &master, const QString &section,
                                     int descriptorFlag)
{
    QString name;
    if (!entry(description, QStringLiteral("NAME"), name))
        return nullptr;

    auto holder = std::make_unique<GSiblingWidget<GPInputVirtual>>(std::make_unique<GPInputVirtual>());
    GPInputVirtual *field = holder->get();
    // A window may free a field it was given; the list then lets it go.
    connect(field, &QObject::destroyed, this, &GDSINPList::forgetDestroyedFields);
    field->SetDRW(m_drw);
    const int count = m_editList.Count();
    if (count > 0 && IsMultipleOf(count, m_rowFieldCount)) {
        m_lastColumnPosition += kColumnOffset;
        m_lastRowPosition = 0;
    }
    field->SetParent(m_content);
    tree = field->LoadFieldParams(usage, master, section, tree);

    // The field's height stays free above it for its descriptor.
    field->SetBounds(field->x() + m_lastColumnPosition, m_lastRowPosition + field->height(), field->width(),
                     field->height());
    m_lastRowPosition += field->height() + kRowGap;
    field->SetItemList(count);
    field->SetFieldName(name);

    if (descriptorFlag == 1)
        takeDescriptor(field, description, name);
    QString value;
    if (entry(description, QStringLiteral("VALUE"), value))
        field->SetCaption(value);
    takeType(field, description);
    takeHelp(field, description);

    m_editList.Add(field);
    m_fields.push_back({field, std::move(holder)});
    fitContent();
    return field;
}

void GDSINPList::takeDescriptor(GPInputVirtual *field, GParams &description, const QString &name)
{
    QString descriptor = name;
    entry(description, QStringLiteral("DESCRIPTION"), descriptor);
    field->SetDscCaption(descriptor);
    QString text = m_drw ? m_drw->GetMsgText(QStringLiteral("TB001") + descriptor) : QString();
    const qsizetype hint = text.indexOf(QLatin1String("%H"));
    if (hint >= 0)
        text.truncate(hint);
    // The message table answers a missing key with a text that names the
    // group; without a reader/writer there is no answer at all.
    if (text.isEmpty() || text.contains(QLatin1String("TB001")))
        return;
    field->SetDscCaption(text);
}

void GDSINPList::takeType(GPInputVirtual *field, GParams &description)
{
    QString type;
    if (!entry(description, QStringLiteral("TYP"), type))
        return;
    int length = 0;
    int decimals = 0;
    if (!intEntry(description, QStringLiteral("LENGTH"), 0, length)
        || !intEntry(description, QStringLiteral("NACHKOMMA"), 0, decimals))
        return;
    QString mask;
    entry(description, QStringLiteral("MASK"), mask);
    field->SetFieldType(type, length, decimals, mask);
}

void GDSINPList::takeHelp(GPInputVirtual *field, GParams &description)
{
    GHLPData &help = field->HlpData();
    help = GHLPData();
    if (entry(description, QStringLiteral("HLPVERWEND"), help.HlpVerwend)) {
        entry(description, QStringLiteral("HLPMASTER"), help.HlpMaster);
        entry(description, QStringLiteral("HLPSLAVE"), help.HlpSlave);
    }
    intEntry(description, QStringLiteral("HLPFIELD"), 0, help.HlpFldNb);
    intEntry(description, QStringLiteral("HLPCONTEXT"), 0, help.HlpConNb);
}

void GDSINPList::ClearFields()
{
    std::vector<OwnedField> fields;
    fields.swap(m_fields);
    m_editList.Clear();
    for (const OwnedField &owned : fields) {
        if (!owned.holder->get())
            continue;
        owned.field->setVisible(false);
        owned.field->SetParent(nullptr);
    }
    // The holders free the fields as they go.
}

void GDSINPList::ClearAll()
{
    ClearFields();
    m_lastRowPosition = 0;
    m_lastColumnPosition = 0;
}

void GDSINPList::Repaint()
{
    stretchFields();
    fitContent();
    update();
}

void GDSINPList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    stretchFields();
    fitContent();
}

void GDSINPList::stretchFields()
{
    if (!m_maximize)
        return;
    for (int i = 0; i < m_editList.Count(); ++i) {
        GPInputVirtual *field = m_editList.Items(i);
        const int width = std::max(0, this->width() - (field->x() + kStretchMargin));
        field->SetBounds(field->x(), field->y(), width, field->height());
    }
}

// The scrolled area covers every field and descriptor, and at least the view.
void GDSINPList::fitContent()
{
    const QRect used = m_content->childrenRect();
    m_content->resize(std::max(viewport()->width(), used.right() + 1),
                      std::max(viewport()->height(), used.bottom() + 1));
}

void GDSINPList::forgetDestroyedFields()
{
    const auto gone = [](const OwnedField &owned) { return !owned.holder->get(); };
    if (std::none_of(m_fields.begin(), m_fields.end(), gone))
        return;
    std::erase_if(m_fields, gone);
    GObjectList<GPInputVirtual> kept;
    for (const OwnedField &owned : m_fields)
        kept.Add(owned.field);
    kept.SetIndex(m_editList.Index());
    m_editList = kept;
}
