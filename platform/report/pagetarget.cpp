#include "pagetarget.h"

#include <QDataStream>
#include <QFile>
#include <QPagedPaintDevice>
#include <QSaveFile>

#include <cmath>

namespace platform::report {

namespace {
const QByteArray kPreviewMagic = QByteArrayLiteral("VOXA-REPORT-PREVIEW");
constexpr qint32 kPreviewVersion = 1;
constexpr qint32 kMaxPreviewPages = 100000;

bool isLength(double value)
{
    return std::isfinite(value) && value > 0;
}
}  // namespace

PagedTarget::PagedTarget(std::unique_ptr<QPagedPaintDevice> device, std::unique_ptr<QFileDevice> file)
    : m_file(std::move(file)), m_device(std::move(device))
{
}

PagedTarget::~PagedTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PagedTarget::begin()
{
    return m_painter.begin(m_device.get());
}

bool PagedTarget::newPage()
{
    return m_device->newPage();
}

bool PagedTarget::finish()
{
    if (!m_painter.isActive() || !m_painter.end())
        return false;
    if (!m_file)
        return true;
    const bool written = m_file->flush() && m_file->error() == QFileDevice::NoError;
    m_file->close();
    return written && m_file->error() == QFileDevice::NoError;
}

double PagedTarget::resolution() const
{
    return m_device->logicalDpiX();
}

bool PictureTarget::begin()
{
    m_pages.clear();
    m_current = QPicture();
    return m_painter.begin(&m_current);
}

bool PictureTarget::newPage()
{
    m_painter.end();
    m_pages.append(m_current);
    m_current = QPicture();
    return m_painter.begin(&m_current);
}

bool PictureTarget::finish()
{
    if (!m_painter.isActive())
        return false;
    m_painter.end();
    m_pages.append(m_current);
    m_current = QPicture();
    return true;
}

bool writePreviewFile(const QString &path, const QSizeF &pageSize, const QList<QPicture> &pages)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << kPreviewMagic << kPreviewVersion << pageSize << qint32(pages.size());
    for (const QPicture &page : pages)
        out << page;
    return out.status() == QDataStream::Ok && file.commit();
}

bool readPreviewFile(const QString &path, QSizeF &pageSize, QList<QPicture> &pages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    QByteArray magic;
    qint32 version = 0;
    qint32 count = 0;
    in >> magic >> version >> pageSize >> count;
    if (magic != kPreviewMagic || version != kPreviewVersion || count < 0 || count > kMaxPreviewPages)
        return false;
    // A template's page has a finite size above 0; any other cannot be laid
    // out on the screen.
    if (!isLength(pageSize.width()) || !isLength(pageSize.height()))
        return false;
    pages.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QPicture page;
        in >> page;
        pages.append(page);
    }
    return in.status() == QDataStream::Ok;
}

}  // namespace platform::report
