#pragma once
// The preview window: the recorded pages of a print job, one at a time,
// scaled to the window's width, with keys to page through them.

#include <QDialog>
#include <QList>
#include <QPicture>
#include <QSizeF>

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report {

class PreviewPage;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The pages and their size in mm; shows the first.
    void setPages(const QSizeF &pageSize, const QList<QPicture> &pages);
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }  // 0-based
    // Moves to a page; outside the pages nothing changes.
    void showPage(int index);
    void nextPage() { showPage(m_current + 1); }
    void previousPage() { showPage(m_current - 1); }
    // "Page 2 of 5".
    QString pageText() const;
    // The page drawn at a width in pixels (for a look at it).
    QImage renderPage(int index, int width) const;

private:
    void updateControls();

    QSizeF m_pageSize;
    QList<QPicture> m_pages;
    int m_current = 0;
    PreviewPage *m_view;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
    QPushButton *m_previous;
    QPushButton *m_next;
};

}  // namespace platform::report
