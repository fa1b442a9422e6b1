#pragma once
// Driving the medium's entry form "DAT-STSK001-T": the five key fields, the
// end date, status, reminder fields, a yearly date's start year and what
// to show of it, and the text.

#include "gdsinplist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "tgdat_erf.h"

#include <gtest/gtest.h>

namespace entryform {

inline QString cap(GDSINPList *list, int index)
{
    return list->EditList().Items(index)->Caption();
}

// Types the text into the field editor and presses Enter.
inline void enter(TGDAT_ERF &form, const QString &text)
{
    form.Editor()->setText(text);
    form.SoftKeyPress(998);
}

}  // namespace entryform
