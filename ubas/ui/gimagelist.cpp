#include "gimagelist.h"

#include "gdrw.h"
#include "gdsreadtab.h"
#include "greadcache.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/filestamp.h"
#include "platform/os/paths.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>

#include <cstdlib>
#include <optional>

namespace {

const QString kSharedGroup = QStringLiteral("000000");

// A failed step of one picture, told as the message box tells it.
struct PictureFailure {
    QString step;
    QString reason;
};

// The image of a file nearest to 16 x 16 (an icon file may hold several).
std::optional<QImage> readNearestImage(QImageReader &reader, QString *reason)
{
    reader.setDecideFormatFromContent(true);
    std::optional<QImage> best;
    int bestDistance = 0;
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        const int distance = std::abs(image.width() - GImageList::kImageSize)
                             + std::abs(image.height() - GImageList::kImageSize);
        if (!best || distance < bestDistance) {
            best = std::move(image);
            bestDistance = distance;
        }
    } while (reader.jumpToNextImage());
    if (!best)
        *reason = reader.errorString();
    return best;
}

// Pictures as loaded before, by kind and file content: every window loads
// the same files, and decoding and scaling them is most of its picture
// work. Failures are not kept, so each is reported as it happens.
using platform::os::FileStamp;
using platform::os::fileStamp;

class LoadedPictures {
public:
    std::optional<QImage> find(bool icon, const QByteArray &content) const
    {
        const auto it = m_pictures[icon].constFind(content);
        if (it == m_pictures[icon].constEnd())
            return std::nullopt;
        return it.value();
    }
    void keep(bool icon, const QByteArray &content, const QImage &image)
    {
        QHash<QByteArray, QImage> &kept = m_pictures[icon];
        if (kept.size() >= kLimit)
            kept.clear();
        kept.insert(content, image);
    }

    // By file: a file whose size, change time and inode are the same is
    // taken to hold the same picture, so it is not read again.
    std::optional<QImage> find(bool icon, const QString &file, const FileStamp &stamp) const
    {
        const auto it = m_files[icon].constFind(file);
        if (it == m_files[icon].constEnd() || !(it->first == stamp))
            return std::nullopt;
        return it->second;
    }
    void keep(bool icon, const QString &file, const FileStamp &stamp, const QImage &image)
    {
        auto &kept = m_files[icon];
        if (kept.size() >= kLimit)
            kept.clear();
        kept.insert(file, {stamp, image});
    }

private:
    static constexpr int kLimit = 256;
    QHash<QByteArray, QImage> m_pictures[2];  // pictures, icons
    QHash<QString, std::pair<FileStamp, QImage>> m_files[2];
};

LoadedPictures &loadedPictures()
{
    static LoadedPictures pictures;
    return pictures;
}

QImage toImageSize(const QImage &image)
{
    if (image.width() == GImageList::kImageSize && image.height() == GImageList::kImageSize)
        return image;
    return image.scaled(GImageList::kImageSize, GImageList::kImageSize, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// An icon keeps its transparency; a picture becomes an opaque bitmap
// without mask.
QImage fitted(const QImage &image, bool icon)
{
    return toImageSize(image).convertToFormat(icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QString trimmedColumns(const QString &text, int from, int to)
{
    return CopyFromTo(text, from, to).trimmed();
}

}  // namespace

GImageList::GImageList(QObject *owner) : QObject(owner) {}

GImageList::~GImageList() = default;

void GImageList::Clear()
{
    m_images.clear();
    m_names.Clear();
}

void GImageList::LoadImages(const QString &group)
{
    LoadImageGroup(kSharedGroup);
    // The shared group is not loaded twice: its names would only repeat.
    if (group != kSharedGroup)
        LoadImageGroup(group);
}

namespace {

// The code-table rows of a picture group: argument and value.
using PictureRows = QList<std::pair<QString, QString>>;

GReadCache<PictureRows> &pictureGroups()
{
    static GReadCache<PictureRows> groups;
    return groups;
}

}  // namespace

void GImageList::LoadImageGroup(const QString &group)
{
    GReadCache<PictureRows>::Ticket ticket;
    std::optional<PictureRows> rows = pictureGroups().Find(m_drw, seSysTab, group, ticket);
    if (!rows) {
        rows.emplace();
        GDSReadTab reader;
        reader.SetDRW(m_drw);
        reader.SetTab(QStringLiteral("PG050"));
        reader.SetArgument(group + QLatin1Char('-'));
        reader.SetLfdNr(0);
        for (reader.ReadCodeTable(seSysTab, 1); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 1)) {
            if (rows->isEmpty() && !reader.Argument().startsWith(group))
                return;
            rows->append({reader.Argument(), reader.TabVal()});
        }
        if (!rows->isEmpty())
            pictureGroups().Insert(ticket, *rows);
    }
    for (const auto &[argument, value] : std::as_const(*rows)) {
        const QString path = G_PATH_ICO + trimmedColumns(value, 1, 40);
        loadPicture(trimmedColumns(argument, 8, 40), path, trimmedColumns(value, 42, 44));
    }
}

void GImageList::loadPicture(const QString &name, const QString &path, const QString &type)
{
    const QString kind = type.toUpper();
    std::optional<PictureFailure> failure;
    if (kind == QLatin1String("ICO") || kind == QLatin1String("BMP")) {
        const bool icon = kind == QLatin1String("ICO");
        const QString native = platform::os::nativePath(path);
        const std::optional<FileStamp> stamp = fileStamp(native);
        std::optional<QImage> sized = stamp ? loadedPictures().find(icon, native, *stamp) : std::nullopt;
        QString reason;
        if (!sized) {
            QFile file(native);
            const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            sized = content.isEmpty() ? std::nullopt : loadedPictures().find(icon, content);
            if (!sized && !content.isEmpty()) {
                QBuffer buffer;
                buffer.setData(content);
                QImageReader reader(&buffer);
                if (const std::optional<QImage> image = readNearestImage(reader, &reason)) {
                    sized = fitted(*image, icon);
                    loadedPictures().keep(icon, content, *sized);
                }
            }
            if (sized && stamp && fileStamp(native) == stamp)
                loadedPictures().keep(icon, native, *stamp, *sized);
        }
        if (!sized) {
            // From the file itself, which also gives the reason of a failure.
            QImageReader reader(native);
            if (const std::optional<QImage> image = readNearestImage(reader, &reason))
                sized = fitted(*image, icon);
        }
        if (!sized) {
            failure = PictureFailure{QStringLiteral("Load Picture"), reason};
        } else {
            const QPixmap pixmap = QPixmap::fromImage(*sized);
            if (pixmap.isNull())
                failure = PictureFailure{icon ? QStringLiteral("Add Icon to ImageList")
                                              : QStringLiteral("Add Picture to ImageList"),
                                         InLanguage(QStringLiteral("das Bild konnte nicht umgewandelt werden"),
                                                    QStringLiteral("the image could not be converted"))};
            else
                m_images.append(pixmap);
        }
    }
    if (failure) {
        ShowMessage(QStringLiteral("Error while ") + failure->step + QStringLiteral("\r\n") + path
                    + QStringLiteral("\r\n") + failure->reason);
        return;
    }
    // Another type adds no image; its name stands for the image added last.
    m_names.AddParam(name, path, Count() - 1);
}

int GImageList::IndexOfPicture(const QString &name) const
{
    for (int i = 0; i < m_names.Count(); ++i) {
        const GParam *entry = m_names.Items(i);
        if (entry->Name == name)
            return entry->Value.toInt();
    }
    return -1;
}

bool GImageList::GetBitmap(const QString &name, QPixmap &bitmap) const
{
    const int index = IndexOfPicture(name);
    if (index < 0 || index >= Count())
        return false;
    bitmap = m_images.at(index);
    return true;
}

bool GImageList::DrawNamedImage(const QString &name, QLabel *image) const
{
    QPixmap bitmap;
    if (!image || !GetBitmap(name, bitmap))
        return false;
    image->setPixmap(bitmap);
    return true;
}
