#pragma once
// The pictures of a module: 16 x 16 images filled from the picture code
// table "PG050" of the system code table, found by picture name.
//
// A row's argument holds the group (a six-digit module code, "000000" for
// the pictures of every module) in columns 1-6, "-" in column 7 and the
// picture name in columns 8-40; its value the file name (relative to the
// icon directory G_PATH_ICO) in columns 1-40 and the type, "ICO" or "BMP"
// in any case, in columns 42-44.

#include "gdrw.h"
#include "gparams.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;

class GImageList : public QObject {
    Q_OBJECT
public:
    static constexpr int kImageSize = 16;

    explicit GImageList(QObject *owner = nullptr);
    ~GImageList() override;

    // Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }

    // Loads the pictures of group "000000", then those of the group (a
    // window's module code). Windows call it once.
    void LoadImages(const QString &group);
    // Loads the pictures of one group and appends them. A picture that
    // cannot be loaded shows "Error while " + the step, its path and the
    // reason, and loading goes on with the next one.
    void LoadImageGroup(const QString &group);

    // The image index of a picture name; -1 when the name is not listed.
    int IndexOfPicture(const QString &name) const;
    // Copies the named image into bitmap; false, bitmap untouched, when the
    // name is not listed or has no image.
    bool GetBitmap(const QString &name, QPixmap &bitmap) const;
    // The same into the picture of an image control.
    bool DrawNamedImage(const QString &name, QLabel *image) const;

    int Count() const { return int(m_images.size()); }
    // The image at the index; a null pixmap outside the list.
    QPixmap Image(int index) const { return m_images.value(index); }
    // One entry a picture: name, the file's path as group, the image index as value.
    const GParams &Names() const { return m_names; }

    void Clear();

private:
    void loadPicture(const QString &name, const QString &path, const QString &type);

    QPointer<GDRW> m_drw;
    QList<QPixmap> m_images;
    GParams m_names;
};
