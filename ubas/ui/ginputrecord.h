#pragma once
// The type and place of one generated range-input field.

#include "ginputtypes.h"

#include <QObject>

class GInputRecord : public QObject {
    Q_OBJECT
public:
    explicit GInputRecord(QObject *owner = nullptr) : QObject(owner) {}

    // From another GInputRecord: its type and the six numbers. Any other
    // source, and none, cannot be assigned and throws GConvertError.
    void Assign(const QObject *source);

    GINPVarType Typ = inpString;
    int Count = 0;   // field length in characters
    int Dec = 0;     // decimals
    int Height = 0;
    int Row = 0;
    int Column = 0;
    int Dist = 0;    // distance to the next generated input
};
