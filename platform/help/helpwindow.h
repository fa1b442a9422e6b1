#pragma once
// The help viewer's window: the contents tree and the index list with its
// filter on the left, the page on the right. Links inside the project are
// followed; other links are only named in the status bar, never opened.

#include "helpproject.h"
#include "sitemap.h"

#include <QMainWindow>
#include <QTextBrowser>

#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::help {

// A text browser that reads pages, pictures and style sheets only from
// inside its project's directory.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    void setProject(const HelpProject *project) { m_project = project; }
    QVariant loadResource(int type, const QUrl &name) override;

private:
    const HelpProject *m_project = nullptr;
};

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    // Opens the project of a help file at a map id (the default topic when
    // none is given or the id is unknown). False when the project cannot be
    // opened; the window then shows why.
    bool openHelp(const QString &helpFile, std::optional<int> mapId = std::nullopt);

    // Shows a topic reference of the project; false (and a status message)
    // when it is refused or missing.
    bool showTopic(const QString &reference);
    // Shows the first of the references that leads to a page (an index
    // keyword may name several); false when none does.
    bool showFirstTopic(const QStringList &references);
    // Follows a link of the shown page.
    void followLink(const QUrl &url);

    const HelpProject &project() const { return m_project; }
    QString currentPage() const { return m_currentPage; }
    QString message() const { return m_message; }

    QTreeWidget *contentsTree() const { return m_contents; }
    QListWidget *indexList() const { return m_index; }
    QLineEdit *indexFilter() const { return m_filter; }
    HelpBrowser *browser() const { return m_browser; }
    QTabWidget *navigation() const { return m_tabs; }

    // Shows only the index entries that contain the text, regardless of case.
    void filterIndex(const QString &text);

private:
    void buildContents(const QList<SitemapEntry> &entries, QTreeWidgetItem *parent);
    void buildIndex(const QList<SitemapEntry> &entries, const QStringList &parents);
    void showLabels();
    void showError(const QString &text);
    void setMessage(const QString &text);
    void selectContentsFor(const QString &page);
    void openFirstIndexMatch();
    QList<SitemapEntry> readSitemap(const QString &path);

    HelpProject m_project;
    QString m_currentPage;
    QString m_message;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_filter = nullptr;
    QListWidget *m_index = nullptr;
    HelpBrowser *m_browser = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
    bool m_german = false;
};

}  // namespace platform::help
