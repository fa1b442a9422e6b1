#pragma once
// The text of a named parameter of a list, as the selector and the
// administration read their dialog answers and item sections.

#include "gparams.h"
#include "ubasfkt.h"

#include <QString>

// Empty when the list holds no such parameter; present tells which.
inline QString ParamText(GParams &params, const QString &name, bool *present = nullptr)
{
    GParam *param = nullptr;
    const bool found = params.FindParam(name, QString(), param, 0) && param;
    if (present)
        *present = found;
    return found ? ValueToText(param->Value) : QString();
}
