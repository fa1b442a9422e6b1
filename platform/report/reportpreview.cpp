#include "reportpreview.h"

#include "pagetarget.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// The tallest page image drawn. A page far taller than it is wide (a strip
// of 1 by 100000 mm) is drawn narrower instead of as an image of gigabytes.
constexpr double kMaxImageHeight = 16384;

// The height in pixels of a whole page drawn at a width. Lengths near the
// largest number overflow the product: the proportion is taken first then.
double fullPageHeight(const QSizeF &pageSize, double width)
{
    if (pageSize.width() <= 0)
        return 0;
    const double product = width * pageSize.height();
    return std::isfinite(product) ? product / pageSize.width() : width * (pageSize.height() / pageSize.width());
}

// The height in pixels of a page drawn at a width, at most kMaxImageHeight.
double pageHeightAt(const QSizeF &pageSize, double width)
{
    return std::min(fullPageHeight(pageSize, width), kMaxImageHeight);
}

// Draws a recorded page, white, scaled to a width in pixels.
void drawPage(QPainter &painter, const QPicture &page, const QSizeF &pageSize, int width)
{
    const double pixelsPerMm = pageSize.width() > 0 ? width / pageSize.width() : 1;
    const QSizeF size = pageSize * pixelsPerMm;
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.save();
    painter.scale(pixelsPerMm * 25.4 / PictureTarget::kResolution, pixelsPerMm * 25.4 / PictureTarget::kResolution);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

}  // namespace

// Shows one page as an image drawn at the widget's width, drawn anew when
// the page or the width changes.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(const ReportPreview *preview) : m_preview(preview) {}

    void setPage(int index, const QSizeF &size)
    {
        m_index = index;
        m_size = size;
        m_image = QImage();
        m_imageFor = -1;
        resizeToWidth(width());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_index < 0)
            return;
        if (m_imageFor != width()) {
            m_image = m_preview->renderPage(m_index, width());
            m_imageFor = width();
        }
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

    void resizeEvent(QResizeEvent *) override { resizeToWidth(width()); }

private:
    void resizeToWidth(int width)
    {
        if (m_size.width() > 0)
            setMinimumHeight(int(pageHeightAt(m_size, width)));
    }

    const ReportPreview *m_preview;
    int m_index = -1;
    QSizeF m_size;
    QImage m_image;
    int m_imageFor = -1;  // the width m_image was drawn for
};

ReportPreview::ReportPreview(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    resize(700, 900);
    auto *layout = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPage(this);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    auto *keys = new QHBoxLayout;
    m_previous = new QPushButton(tr("< Previous"), this);
    m_next = new QPushButton(tr("Next >"), this);
    m_pageLabel = new QLabel(this);
    auto *close = new QPushButton(tr("Close"), this);
    keys->addWidget(m_previous);
    keys->addWidget(m_pageLabel);
    keys->addWidget(m_next);
    keys->addStretch(1);
    keys->addWidget(close);
    layout->addLayout(keys);
    connect(m_previous, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(m_next, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    updateControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setPages(const QSizeF &pageSize, const QList<QPicture> &pages)
{
    m_pageSize = pageSize;
    m_pages = pages;
    m_current = 0;
    showPage(0);
    updateControls();
}

void ReportPreview::showPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_current = index;
    m_view->setPage(index, m_pageSize);
    updateControls();
}

QString ReportPreview::pageText() const
{
    return tr("Page %1 of %2").arg(m_pages.isEmpty() ? 0 : m_current + 1).arg(m_pages.size());
}

QImage ReportPreview::renderPage(int index, int width) const
{
    if (index < 0 || index >= m_pages.size() || m_pageSize.width() <= 0)
        return QImage();
    const double fullHeight = fullPageHeight(m_pageSize, width);
    const double height = pageHeightAt(m_pageSize, width);
    const int drawnWidth = std::max(1, int(fullHeight > height ? width * height / fullHeight : width));
    QImage image(drawnWidth, std::max(1, int(height)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(painter, m_pages.at(index), m_pageSize, drawnWidth);
    return image;
}

void ReportPreview::updateControls()
{
    m_pageLabel->setText(pageText());
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < m_pages.size());
}

}  // namespace platform::report
