#pragma once
// The keys of a range as the range reader tests them. A range compares one
// composed key text per row: each text key field cut and blank-filled to
// its size, each number as fifteen characters that order like the numbers
// (0 and up with leading zeros; a negative number as "-" and the
// fourteen-digit complement of its size). Every piece has the width of its
// field, so comparing field by field orders exactly as comparing the
// composed texts character by character (the order of the table's index);
// the reader does that and composes the texts only to show them.

#include "gtypes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class GDRW;
class GMRKVonBis;

namespace platform::db {
class DataSet;
}

// Whether a key field of the channel is a number with decimals (a real
// number or a currency): its marks keep their decimals.
bool RangeKeyHasDecimals(const GDRW &drw, int channel, const QString &fieldName);

// The mark of such a key: a whole number, or a number with its decimals
// written with a point, the decimal mark of the settings or that of the
// number inputs (G_NUM_NK). Throws GConvertError for anything else.
double RangeMarkReal(const QVariant &value);

class RangeKeys {
public:
    enum class Key { Row, From, To };

    // Whether a key field of this class is part of the range key; dates,
    // memos, Booleans and pictures are not.
    static bool takesPart(GFieldSemType sem) { return sem == gfseString || sem == gfseNumeric; }

    // Forgets the key fields, so the next update looks them up again.
    void invalidate() { m_channel = -1; }

    // The key fields' classes and sizes on the channel (again only when the
    // channel or the field list changed) and the bounds (again only when a
    // from or to value changed). Throws GConvertError for a number mark
    // that is no whole number (a real number's mark may hold decimals, as
    // the marks taken from its row do), GIndexError for a missing mark.
    void update(const GDRW &drw, int channel, const GMRKVonBis &marks);

    // Takes the key values of the current row: a table or query row from
    // its data set, a text-file record (ds null) by name.
    void readRow(GDRW &drw, int channel, const platform::db::DataSet *ds);

    // Below 0, 0 or above 0: the row against the from or the to key.
    int compareRow(Key bound) const;

    // Whether a compared field comes after a key field that is not compared
    // (a leading date, say): the table's index then walks in an order that
    // is not that of the composed key, and a row outside the range may come
    // before rows inside it.
    bool walksOutOfOrder() const { return m_outOfOrder; }
    // The row is above the to key in the compared fields before the first
    // field that is not compared: no later row of the walk is in the range.
    bool aboveLeading() const;

    // The composed key text.
    QString composed(Key key) const;
    // The row's key text: text pieces as composed, numbers without leading
    // zeros.
    QString rowMsg() const;

private:
    struct Field {
        QString name;
        int mark = 0;    // place in the marks' lists
        bool numeric = false;
        // A number with decimals: the row's value compares with the marks as
        // it is, so a range of 1 to 2 holds 2.0 but not 2.4.
        bool real = false;
        int size = 0;
        int place = -1;  // in the data set's fields
        bool leading = true;  // no key field that is not compared comes before it
        QString fromText;
        QString toText;
        QString rowText;
        qint64 fromNumber = 0;
        qint64 toNumber = 0;
        qint64 rowNumber = 0;
        double rowReal = 0;
        double fromReal = 0;
        double toReal = 0;
    };

    static int placeIn(const platform::db::DataSet &ds, Field &f);
    int compareFields(Key bound, bool leadingOnly) const;
    bool boundsUnchanged(const GMRKVonBis &marks) const;

    int m_channel = -1;
    QStringList m_names;
    std::vector<Field> m_fields;
    bool m_outOfOrder = false;
    QVariantList m_bounds;  // from and to value of each field, as taken
};
