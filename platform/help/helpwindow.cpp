#include "helpwindow.h"

#include "platform/os/system.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace platform::help {

namespace {

constexpr int kReferenceRole = Qt::UserRole;      // contents: the Local value; index: all Local values
constexpr int kPageRole = Qt::UserRole + 1;       // contents: the page's native path
constexpr int kFilterRole = Qt::UserRole + 1;     // index: the names the filter looks at

struct Labels {
    QString contents, index, filter, back, forward, home, external, noTopic;
};

const Labels &labelsFor(bool german)
{
    static const Labels germanLabels{QStringLiteral("Inhalt"),
                               QStringLiteral("Index"),
                               QStringLiteral("Zu suchendes Schlüsselwort"),
                               QStringLiteral("Zurück"),
                               QStringLiteral("Vorwärts"),
                               QStringLiteral("Startseite"),
                               QStringLiteral("Externer Verweis nicht geöffnet: %1"),
                               QStringLiteral("Map-ID %1 nicht gefunden; die Startseite wird gezeigt.")};
    static const Labels englishLabels{QStringLiteral("Contents"),
                                QStringLiteral("Index"),
                                QStringLiteral("Type in the keyword to find"),
                                QStringLiteral("Back"),
                                QStringLiteral("Forward"),
                                QStringLiteral("Home"),
                                QStringLiteral("External link not opened: %1"),
                                QStringLiteral("Map id %1 not found; the default topic is shown.")};
    return german ? germanLabels : englishLabels;
}

// German for a project whose language is German (primary language 0x07 of
// a Windows language id such as "0x407"), English for any other; the
// system's language when the project names none.
bool isGermanProject(const HelpProject &project)
{
    const QString language = project.file().option(QStringLiteral("Language")).trimmed();
    if (language.isEmpty())
        return platform::os::systemLanguage() == QLatin1String("de");
    bool ok = false;
    const uint id = language.section(u' ', 0, 0).mid(2).toUInt(&ok, 16);
    return language.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && ok && (id & 0x3FF) == 0x07;
}

bool isHelpFileScheme(const QString &scheme)
{
    return scheme.compare(QStringLiteral("mk"), Qt::CaseInsensitive) == 0
           || scheme.compare(QStringLiteral("ms-its"), Qt::CaseInsensitive) == 0
           || scheme.compare(QStringLiteral("its"), Qt::CaseInsensitive) == 0;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // Links are handled by the window: nothing is opened behind its back.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (!m_project || !m_project->isValid())
        return {};
    QUrl url = name;
    if (url.isRelative())
        url = source().resolved(url);
    if (!url.isLocalFile())
        return {};
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (!m_project->contains(path))
        return {};
    const TopicResult page = m_project->resolve(QDir(m_project->directory()).relativeFilePath(path));
    if (page.page.isEmpty())
        return {};
    QFile file(page.page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return decodeHelpText(bytes);
    return bytes;
}

HelpWindow::HelpWindow(QWidget *parent)
    : QMainWindow(parent),
      m_german(platform::os::systemLanguage() == QLatin1String("de"))
{
    m_tabs = new QTabWidget;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_tabs->addTab(m_contents, QString());

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    m_filter = new QLineEdit;
    m_filter->setClearButtonEnabled(true);
    m_index = new QListWidget;
    indexLayout->addWidget(m_filter);
    indexLayout->addWidget(m_index);
    m_tabs->addTab(indexPage, QString());

    m_browser = new HelpBrowser;
    m_browser->setProject(&m_project);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 620});
    setCentralWidget(splitter);

    QToolBar *tools = addToolBar(QString());
    tools->setMovable(false);
    m_back = tools->addAction(QString(), m_browser, &QTextBrowser::backward);
    m_forward = tools->addAction(QString(), m_browser, &QTextBrowser::forward);
    m_home = tools->addAction(QString(), this, [this] { showTopic(m_project.defaultTopic()); });
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        if (url.isLocalFile()) {
            m_currentPage = url.toLocalFile();
            selectContentsFor(m_currentPage);
        }
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);

    const auto openContents = [this](QTreeWidgetItem *item) {
        const QString reference = item->data(0, kReferenceRole).toString();
        if (!reference.isEmpty())
            showTopic(reference);
    };
    connect(m_contents, &QTreeWidget::itemClicked, this, openContents);
    connect(m_contents, &QTreeWidget::itemActivated, this, openContents);
    const auto openIndex = [this](QListWidgetItem *item) { showFirstTopic(item->data(kReferenceRole).toStringList()); };
    connect(m_index, &QListWidget::itemClicked, this, openIndex);
    connect(m_index, &QListWidget::itemActivated, this, openIndex);
    connect(m_filter, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    connect(m_filter, &QLineEdit::returnPressed, this, &HelpWindow::openFirstIndexMatch);

    showLabels();
    resize(900, 600);
}

void HelpWindow::showLabels()
{
    const Labels &text = labelsFor(m_german);
    m_tabs->setTabText(0, text.contents);
    m_tabs->setTabText(1, text.index);
    m_filter->setPlaceholderText(text.filter);
    m_back->setText(text.back);
    m_forward->setText(text.forward);
    m_home->setText(text.home);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::openHelp(const QString &helpFile, std::optional<int> mapId)
{
    m_project = HelpProject::open(helpFile);
    m_contents->clear();
    m_index->clear();
    m_filter->clear();
    m_currentPage.clear();
    m_browser->clearHistory();
    if (!m_project.isValid()) {
        setWindowTitle(helpFile);
        showError(m_project.error());
        return false;
    }
    setWindowTitle(m_project.title());
    // The viewer speaks the language of the help file it shows.
    m_german = isGermanProject(m_project);
    showLabels();
    buildContents(readSitemap(m_project.contentsPath()), nullptr);
    m_contents->expandToDepth(0);
    buildIndex(readSitemap(m_project.indexPath()), {});

    QString note;
    QString reference;
    if (mapId) {
        if (const std::optional<QString> topic = m_project.topicForMapId(*mapId))
            reference = *topic;
        else
            note = labelsFor(m_german).noTopic.arg(*mapId);
    }
    if (reference.isEmpty())
        reference = m_project.defaultTopic();
    if (reference.isEmpty() && m_contents->topLevelItemCount() > 0)
        reference = m_contents->topLevelItem(0)->data(0, kReferenceRole).toString();
    if (reference.isEmpty()) {
        showError(QStringLiteral("The help project names no topic: %1").arg(m_project.projectPath()));
        return true;
    }
    if (!showTopic(reference))
        showError(note.isEmpty() ? m_message : note + u' ' + m_message);
    else if (!note.isEmpty())
        setMessage(note);
    return true;
}

bool HelpWindow::showTopic(const QString &reference)
{
    const TopicResult result = m_project.resolve(reference);
    if (result.page.isEmpty()) {
        setMessage(result.error);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(result.page);
    if (!result.fragment.isEmpty())
        url.setFragment(result.fragment);
    setMessage(QString());
    if (result.page == m_currentPage && !result.fragment.isEmpty())
        m_browser->scrollToAnchor(result.fragment);
    else
        m_browser->setSource(url);
    m_currentPage = result.page;
    selectContentsFor(m_currentPage);
    return true;
}

bool HelpWindow::showFirstTopic(const QStringList &references)
{
    for (const QString &reference : references) {
        if (showTopic(reference))
            return true;
    }
    return false;
}

void HelpWindow::followLink(const QUrl &url)
{
    if (url.scheme().isEmpty() || url.isLocalFile()) {
        QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
        if (path.isEmpty())
            path = m_currentPage;
        else if (QFileInfo(path).isRelative())
            path = QFileInfo(m_currentPage).absoluteDir().filePath(path);
        path = QDir::cleanPath(path);
        if (!m_project.contains(path)) {
            setMessage(QStringLiteral("Page outside the help project refused: %1").arg(url.toString()));
            return;
        }
        QString reference = QDir(m_project.directory()).relativeFilePath(path);
        if (url.hasFragment())
            reference += u'#' + url.fragment();
        showTopic(reference);
        return;
    }
    if (isHelpFileScheme(url.scheme())) {
        showTopic(url.toString());
        return;
    }
    setMessage(labelsFor(m_german).external.arg(url.toString()));
}

void HelpWindow::filterIndex(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < m_index->count(); ++row) {
        QListWidgetItem *item = m_index->item(row);
        item->setHidden(!wanted.isEmpty()
                        && !item->data(kFilterRole).toString().contains(wanted, Qt::CaseInsensitive));
    }
}

void HelpWindow::openFirstIndexMatch()
{
    for (int row = 0; row < m_index->count(); ++row) {
        QListWidgetItem *item = m_index->item(row);
        if (!item->isHidden()) {
            m_index->setCurrentItem(item);
            showFirstTopic(item->data(kReferenceRole).toStringList());
            return;
        }
    }
}

void HelpWindow::buildContents(const QList<SitemapEntry> &entries, QTreeWidgetItem *parent)
{
    for (const SitemapEntry &entry : entries) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
        item->setText(0, entry.name.isEmpty() ? entry.local() : entry.name);
        item->setData(0, kReferenceRole, entry.local());
        if (!entry.local().isEmpty())
            item->setData(0, kPageRole, m_project.resolve(entry.local()).page);
        buildContents(entry.children, item);
    }
}

void HelpWindow::buildIndex(const QList<SitemapEntry> &entries, const QStringList &parents)
{
    // Sub-keywords follow their keyword, indented; the filter sees both names.
    for (const SitemapEntry &entry : entries) {
        const QStringList names = parents + QStringList{entry.name};
        auto *item = new QListWidgetItem(QString(parents.size() * 4, u' ') + entry.name, m_index);
        item->setData(kReferenceRole, entry.locals);
        item->setData(kFilterRole, names.join(u' '));
        buildIndex(entry.children, names);
    }
}

QList<SitemapEntry> HelpWindow::readSitemap(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseSitemap(decodeHelpText(file.readAll()));
}

void HelpWindow::showError(const QString &text)
{
    m_browser->setHtml(QStringLiteral("<p><b>%1</b></p>").arg(text.toHtmlEscaped()));
    setMessage(text);
}

void HelpWindow::setMessage(const QString &text)
{
    m_message = text;
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void HelpWindow::selectContentsFor(const QString &page)
{
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, kPageRole).toString() == page) {
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

}  // namespace platform::help
