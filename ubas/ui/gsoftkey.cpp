#include "gsoftkey.h"

#include "gsoftkeybutton.h"

#include "gdsreadtab.h"
#include "gerrors.h"
#include "gimagelist.h"
#include "greadcache.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QToolButton>

namespace {

const QString kSetTable = QStringLiteral("S0000");
const QString kOneBlank = QStringLiteral(" ");

void pumpMessages()
{
    QCoreApplication::processEvents();
}

QFont keyFont(bool bold)
{
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

QString labelText(int n)
{
    return n <= 9 ? QStringLiteral("F  ") + QString::number(n) : QStringLiteral("F") + QString::number(n);
}


}  // namespace

GSoftkey::GSoftkey(QWidget *owner)
    : QFrame(owner), m_form(owner), m_codeTable(std::make_unique<GDSReadTab>())
{
    setFixedHeight(kStartHeight);
    m_model.ResetKeyTexts(m_countButton);
    applyKeyColours();
    createKeys();
    if (m_form) {
        m_form->setProperty(kPreviewProperty, QVariant::fromValue(static_cast<QObject *>(this)));
        qApp->installEventFilter(this);
    }
    alignToOwner();
}

GSoftkey::~GSoftkey()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_form && qvariant_cast<QObject *>(m_form->property(kPreviewProperty)) == this)
        m_form->setProperty(kPreviewProperty, QVariant());
}

void GSoftkey::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_codeTable->SetDRW(drw);
}

void GSoftkey::SetMBWidth(int width)
{
    m_mbWidth = width;
    ArrangeKeys();
}

void GSoftkey::SetCountButton(int count)
{
    count = std::clamp(count, 0, int(kMaxButtons));
    if (count == m_countButton)
        return;
    m_countButton = count;
    createKeys();
    showLevel();
    applyKeyMode();
    ArrangeKeys();
}

void GSoftkey::SetColumnButton(int columns)
{
    m_columnButton = columns;
    ArrangeKeys();
}

void GSoftkey::SetSKeyMode(const QString &mode)
{
    m_model.SetSKeyMode(mode);
    applyKeyMode();
}

void GSoftkey::SetBtnFontColor(GColor color)
{
    if (color == m_btnFontColor)
        return;
    m_btnFontColor = color;
    applyKeyColours();
}

void GSoftkey::SetLblFontColor(GColor color)
{
    if (color == m_lblFontColor)
        return;
    m_lblFontColor = color;
    applyKeyColours();
}

void GSoftkey::SetLblBgColor(GColor color)
{
    if (color == m_lblBgColor)
        return;
    m_lblBgColor = color;
    applyKeyColours();
}

QToolButton *GSoftkey::Key(int n) const
{
    return m_keys.value(n - 1);
}

QLabel *GSoftkey::KeyLabel(int n) const
{
    return m_labels.value(n - 1);
}

// ---- Sets, levels and enable string -----------------------------------------

void GSoftkey::SetSoftkeys(const QString &name)
{
    GSoftkeyLayer &ctrl = m_model.Ctrl();
    GSoftkeyLayer &shift = m_model.Shift();
    ctrl.Arg = G_SOFT_STRG;
    shift.Arg = G_SOFT_SHIFT;
    if (name != m_model.SoftAct()) {
        m_model.SetLevel(0);
        for (GSoftkeyLayer *layer : {&ctrl, &shift}) {
            layer->ApplCmd = GSoftkeyModel::LayerVocabulary();
            loadSoftkeySet(layer->Arg, layer->Cmd);
            layer->Act = layer->Arg;
        }
        QString words;
        const int levels = loadSoftkeySet(name, words);
        m_model.SetSet(words, levels);
        loadSoftkeyCaptions();
    }
    m_model.TakeLevelTexts(G_SOFT_COUNT);
    QPointer<GSoftkey> self(this);
    showLevel();
    if (!self)
        return;
    m_model.SetSoftAct(name);
    applyKeyMode();
    ArrangeKeys();
    alignToOwner();
}

void GSoftkey::NextLevel()
{
    m_model.StepLevel();
    SetSoftkeys(m_model.SoftAct());
}

int GSoftkey::CommandNumber(int level, int key)
{
    const int number = m_model.CommandIndex(level, key);
    if (!m_model.ModeCovers(number)) {
        ShowMessage(QStringLiteral("keymode:") + m_model.SKeyMode() + QStringLiteral("-\r\nPosition:")
                    + QString::number(number));
        return number;
    }
    return m_model.ModeDisables(number) ? 0 : number;
}

namespace {

// The level records of a set as read: its words, and the number of levels.
struct SoftkeySet {
    QString Words;
    int Levels = 0;
};

GReadCache<SoftkeySet> &softkeySets()
{
    static GReadCache<SoftkeySet> sets;
    return sets;
}

GReadCache<QHash<QString, QString>> &softkeyWordTexts()
{
    static GReadCache<QHash<QString, QString>> texts;
    return texts;
}

}  // namespace

int GSoftkey::loadSoftkeySet(const QString &name, QString &words)
{
    words.clear();
    // An empty name would read the records of every set.
    if (name.isEmpty())
        return 0;
    GReadCache<SoftkeySet>::Ticket ticket;
    if (const std::optional<SoftkeySet> kept = softkeySets().Find(m_drw, seSysTab, name, ticket)) {
        words = kept->Words;
        return kept->Levels;
    }
    GDSReadTab &reader = *m_codeTable;
    reader.SetTab(kSetTable);
    reader.SetArgument(name);
    reader.SetLfdNr(0);
    int count = 0;
    for (reader.ReadCodeTable(seSysTab, 0); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 0)) {
        GSoftkeyModel::AppendLevelRecord(words, reader.TabVal());
        ++count;
    }
    if (count > 0)
        softkeySets().Insert(ticket, SoftkeySet{words, count});
    return count;
}

void GSoftkey::loadSoftkeyCaptions()
{
    m_model.ClearWordTexts();
    const QString &words = m_model.SoftCmd();
    const int count = std::max(0, G_SOFT_COUNT) * m_model.LevelCount();
    const QHash<QString, QString> texts = wordTexts();
    for (int i = 0; i < count; ++i) {
        const QString word = words.mid(qsizetype(i) * GSoftkeyModel::kWordWidth, GSoftkeyModel::kWordWidth);
        // The tables keep no trailing blanks, so "DUMP  " is stored, and
        // looked up, as "DUMP"; leading blanks stay.
        qsizetype length = word.size();
        while (length > 0 && word.at(length - 1) == QLatin1Char(' '))
            --length;
        m_model.AddWordText(word, texts.value(word.left(length), kOneBlank));
    }
}

// The message texts of all words of the set table in the language, by word
// exactly as stored (not put into capitals), read in one pass instead of one
// search a word; one blank for a word without text. None when they cannot
// be read.
QHash<QString, QString> GSoftkey::wordTexts()
{
    QHash<QString, QString> texts;
    if (!m_drw || !m_drw->Active())
        return texts;
    GReadCache<QHash<QString, QString>>::Ticket ticket;
    if (const auto kept = softkeyWordTexts().Find(m_drw, seSysMsg, G_LANGUAGE, ticket))
        return *kept;
    GSearch search;
    search.SetSearch(seSysMsg, 0, 1, 4, 0, 0);  // opens on the first row
    GSQLParam &sql = m_drw->SqlPar;
    sql.ClearSqlParam();
    sql.Mode = kSetTable;
    sql.DestField.append(QStringLiteral("*"));
    sql.SetTableKey(m_drw->DBTabList, search.Kanal);
    // The key is group, word and language: every word of the group.
    const QString wordField = sql.CmpField.value(1);
    if (wordField.isEmpty())
        return texts;
    sql.CmpField.removeAt(1);
    sql.CmpFieldVal.AddValue(kSetTable);
    sql.CmpFieldVal.AddValue(G_LANGUAGE);
    try {
        m_drw->DBSSearch(search, G_DB_ERROR);
        const platform::db::QueryCursor *query = m_drw->ChannelQuery(search.Kanal);
        for (bool row = query && query->isOpen() && !query->isEmpty(); row; row = search.Stat != 5) {
            const QString word = query->value(wordField).toString();
            if (!texts.contains(word))
                texts.insert(word, m_drw->GetFieldValue(search.Kanal, QStringLiteral("info"), 3).toString());
            search.SetSearch(seSysMsg, 0, 1, 2, 1, 0);
            m_drw->DBSSearch(search, G_DB_ERROR);
        }
        if (!texts.isEmpty())
            softkeyWordTexts().Insert(ticket, texts);
        return texts;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &) {
    } catch (const platform::db::DbError &) {
    }
    return {};
}

void GSoftkey::showLevel()
{
    QPointer<GSoftkey> self(this);
    for (int i = 0; i < m_keys.size(); ++i) {
        QToolButton *key = m_keys.at(i);
        key->setText(m_model.SKeyCaption().value(i, QStringLiteral("FKey_") + QString::number(i + 1)));
        const bool showHint = m_model.SKeyShowHint().value(i) == QLatin1String("true");
        key->setToolTip(showHint ? m_model.SKeyHint().value(i) : QString());
        if (m_imgList) {
            key->setIcon(QIcon());
            pumpMessages();
            if (!self)
                return;
            QPixmap glyph;
            if (m_imgList && m_imgList->GetBitmap(m_model.PictureName(i, G_SOFT_COUNT), glyph)) {
                key->setIcon(QIcon(glyph));
                pumpMessages();
                if (!self)
                    return;
            }
        }
        pumpMessages();
        if (!self)
            return;
    }
}

void GSoftkey::applyKeyMode()
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (const std::optional<bool> enabled = m_model.KeyEnabled(i + 1))
            m_keys.at(i)->setEnabled(*enabled);
    }
}

// ---- Keys and layout --------------------------------------------------------

void GSoftkey::createKeys()
{
    // Keys of an earlier count go with the next event loop round; their
    // names are freed now, so the new keys are the ones found by name.
    for (QToolButton *key : std::as_const(m_keys)) {
        key->hide();
        key->setObjectName(QString());
        key->deleteLater();
    }
    for (QLabel *label : std::as_const(m_labels)) {
        label->hide();
        label->setObjectName(QString());
        label->deleteLater();
    }
    m_keys.clear();
    m_labels.clear();

    for (int n = 1; n <= m_countButton; ++n) {
        const int left = (n - 1) * (kSoftkeyLabelWidth + m_mbWidth);
        auto *label = new GSoftkeyLabel(labelText(n), this);
        label->setObjectName(QStringLiteral("FLabel_") + QString::number(n));
        label->setFont(keyFont(false));
        label->setAutoFillBackground(true);
        label->setGeometry(left, 0, kSoftkeyLabelWidth, kSoftkeyHeight);
        m_labels.append(label);

        auto *key = new GSoftkeyButton(this);
        key->setObjectName(QStringLiteral("FKey_") + QString::number(n));
        key->setText(m_model.SKeyCaption().value(n - 1, key->objectName()));
        key->setFont(keyFont(true));
        key->setFocusPolicy(Qt::NoFocus);
        key->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        key->setIconSize(QSize(GImageList::kImageSize, GImageList::kImageSize));
        key->setGeometry(left + kSoftkeyLabelWidth, 0, m_mbWidth, kSoftkeyHeight);
        connect(key, &QToolButton::clicked, this, [this, n] { guarded([&] { KeyClick(n); }); });
        m_keys.append(key);
        label->show();
        key->show();
    }
}

// The bar holds the three colours and its keys and labels take them from
// it, so a colour is set once for all of them (and for keys made later),
// not on each.
void GSoftkey::applyKeyColours()
{
    QPalette colours = palette();
    for (const auto &[role, colour] : {std::pair{QPalette::ButtonText, m_btnFontColor},
                                       std::pair{QPalette::WindowText, m_lblFontColor},
                                       std::pair{QPalette::Window, m_lblBgColor}}) {
        const QColor c = ColorToQColor(colour);
        if (c.isValid())
            colours.setColor(role, c);
    }
    if (colours != palette() || colours.resolveMask() != palette().resolveMask())
        setPalette(colours);
}

void GSoftkey::ArrangeKeys()
{
    const GSoftkeyGeometry g = ArrangeSoftkeys(width(), m_mbWidth, m_countButton, m_columnButton, int(m_keys.size()));
    for (int i = 0; i < m_keys.size(); ++i) {
        const bool placed = i < g.Keys.size();
        if (placed) {
            m_labels.at(i)->setGeometry(g.Labels.at(i));
            m_keys.at(i)->setGeometry(g.Keys.at(i));
        }
        m_labels.at(i)->setVisible(placed);
        m_keys.at(i)->setVisible(placed);
    }
    if (height() != g.Height || minimumHeight() != g.Height) {
        setFixedHeight(g.Height);
        alignToOwner();
    }
}

// A form that lays out its children itself places the bar; otherwise the bar
// keeps to the form's bottom edge over its whole width.
bool GSoftkey::managedByLayout() const
{
    return parentWidget() && parentWidget()->layout();
}

void GSoftkey::alignToOwner()
{
    QWidget *owner = parentWidget();
    if (!owner || managedByLayout())
        return;
    const int h = ArrangeSoftkeys(owner->width(), m_mbWidth, m_countButton, m_columnButton, int(m_keys.size())).Height;
    const QRect wanted(0, owner->height() - h, owner->width(), h);
    if (geometry() != wanted) {
        setFixedHeight(h);
        setGeometry(wanted);
    }
}

void GSoftkey::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ArrangeKeys();
}

void GSoftkey::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    alignToOwner();
    ArrangeKeys();
}
