#pragma once
// Where the pages of a report go: a paged device (a PDF file or a printer)
// or pictures kept for the preview. Both draw in device units of a stated
// resolution, so the renderer lays out in millimetres and converts once.

#include <QList>
#include <QPainter>
#include <QPicture>
#include <QSizeF>

#include <memory>

class QFileDevice;
class QPagedPaintDevice;

namespace platform::report {

class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Opens the first page; false when the device cannot be drawn on.
    virtual bool begin() = 0;
    virtual bool newPage() = 0;
    // Ends the last page; false when the output could not be completed.
    virtual bool finish() = 0;
    virtual QPainter &painter() = 0;
    // Device units per inch.
    virtual double resolution() const = 0;
};

// A PDF writer or a printer, owned by the target, with the file a PDF
// writer writes to: its write errors show only when it is flushed.
class PagedTarget : public PageTarget {
public:
    explicit PagedTarget(std::unique_ptr<QPagedPaintDevice> device, std::unique_ptr<QFileDevice> file = nullptr);
    ~PagedTarget() override;
    bool begin() override;
    bool newPage() override;
    bool finish() override;
    QPainter &painter() override { return m_painter; }
    double resolution() const override;

private:
    std::unique_ptr<QFileDevice> m_file;  // outlives the device that writes to it
    std::unique_ptr<QPagedPaintDevice> m_device;
    QPainter m_painter;
};

// Pages recorded as pictures at a fixed resolution.
class PictureTarget : public PageTarget {
public:
    static constexpr double kResolution = 300;

    bool begin() override;
    bool newPage() override;
    bool finish() override;
    QPainter &painter() override { return m_painter; }
    double resolution() const override { return kResolution; }
    const QList<QPicture> &pages() const { return m_pages; }

private:
    QList<QPicture> m_pages;
    QPicture m_current;
    QPainter m_painter;
};

// The preview file: the page size in mm and the recorded pages.
bool writePreviewFile(const QString &path, const QSizeF &pageSize, const QList<QPicture> &pages);
bool readPreviewFile(const QString &path, QSizeF &pageSize, QList<QPicture> &pages);

}  // namespace platform::report
