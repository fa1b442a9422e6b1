#include "ginputrecord.h"

#include "gerrors.h"

void GInputRecord::Assign(const QObject *source)
{
    if (const auto *other = qobject_cast<const GInputRecord *>(source)) {
        Typ = other->Typ;
        Count = other->Count;
        Dec = other->Dec;
        Height = other->Height;
        Row = other->Row;
        Column = other->Column;
        Dist = other->Dist;
        return;
    }
    const QString sourceName =
        source ? QString::fromLatin1(source->metaObject()->className()) : QStringLiteral("nil");
    throw GConvertError(QStringLiteral("Cannot assign a %1 to a GInputRecord").arg(sourceName));
}
