#pragma once
// Range marks: from and to values over the key fields of one index of a
// channel, with new key values for copies and compare operators per field.
// The range reader and the range dialog work from them.

#include "gdrw.h"
#include "gsearch.h"
#include "gtypes.h"
#include "gvalues.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class GDRW;

// The type and place of one input of the range dialog as the marks lay it
// out. The dialog makes its input fields from these records; the data core
// holds no input-field objects of its own.
struct RangeInputLayout {
    bool Numeric = false;
    int Count = 0;  // length in characters
    int Dec = 0;    // decimals
    int Height = 0;
    int Row = 0;
    int Column = 0;
    int Dist = 0;   // distance to the next input
    friend bool operator==(const RangeInputLayout &, const RangeInputLayout &) = default;
};

// A value list of the marks: a GValues whose values can also be read in
// place, so a reader can check them for changes on every row without
// copying them.
class MarkValues : public GValues {
public:
    // Throws GIndexError outside the list, as GetValue does.
    const QVariant &ValueAt(int index) const { return item(index).value(); }
};

// The class in which a range compares a key field of the channel: the
// field's semantic class, except that an automatic number counts as a
// number (its values are integers; compared as text it would match none).
GFieldSemType RangeKeyClass(const GDRW &drw, int channel, const QString &fieldName);

class GMRKVonBis : public QObject {
    Q_OBJECT
public:
    explicit GMRKVonBis(QObject *owner = nullptr);

    // Copies the lists, the search record, DRW and Vz of other marks; any
    // other source, and none, throws GConvertError.
    void Assign(const QObject *source);

    // The data reader/writer whose descriptors name the key fields; not
    // owned, and forgotten when it goes away.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }

    QObject *Sender = nullptr;  // the component that uses the marks
    MarkValues MVon;            // from values, one per key field
    MarkValues MBis;            // to values, one per key field
    QStringList MFld;           // the key field names, in index order
    GValues ValNew;             // new key values of copies, one per field or none
    GValues Comp;               // operator words per field ("sqequal", ...) or none
    QList<RangeInputLayout> InpLst;  // made by CreateInputs
    GSearch Search;             // Kanal: the channel whose index gives the key fields
    int Vz = 0;                 // that index

    // Empties MVon, MBis, MFld, ValNew and Comp.
    void ClearMarks();
    // MFld := the fields of index Vz of channel Search.Kanal; empty when
    // there is no reader/writer or no such index.
    void LoadIndexFields();
    // Vz := index, MVon, MBis and Comp emptied, the index's fields loaded,
    // one empty from and to value per field; ValNew stays.
    void InitMarks(int index);
    // The index's fields loaded again, one empty from and to value per field.
    void ResetMarks();
    // The from (to) values := the key values of the current row of the
    // table editor's channel; the search record is set to that channel.
    void SetVonFromRecord();
    void SetBisFromRecord();
    // Removes key field i from MVon, MBis and MFld, and from ValNew when it
    // has that entry; Comp stays. Throws GIndexError, changing nothing, when
    // one of the three has no entry i.
    void DeleteKeyField(int i);
    // One input per field of index Vz, laid out from left to right.
    void CreateInputs();
    void ClearInputs();

private:
    QStringList indexFields() const;
    void fillFromRecord(GValues &values);

    QPointer<GDRW> m_drw;
};
