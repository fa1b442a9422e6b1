#include "gsearch.h"

#include <array>

namespace {

// Channel of each source, in the order of GSource. seAppMsg and seSysTab are
// crossed; seVBDest shares channel 24 with seAct04.
constexpr std::array<int, kGSourceCount> kChannelOfSource = {
    0,                                // seNo
    1,  2,  3,  5,  4,  6,  7,  8,    // seSysMsg .. seSysVal
    9,                                // seVBSource
    10, 11, 12,                       // seActMsg, seActHlp, seActDoc
    15, 16, 17, 19,                   // seSysIni, seAppIni, seAppTab, seSysSql
    20, 21, 22, 23, 24, 25,           // seAct00 .. seAct05
    24,                               // seVBDest
    26, 27, 28, 29, 30, 31, 32, 33, 34, 35,  // seAct06 .. seAct15
    36, 37, 38, 39, 40, 41,           // sePrt00 .. sePrt05
    42,                               // seSysErr
};

}  // namespace

int SourceChannel(GSource source)
{
    const int i = static_cast<int>(source);
    if (i < 0 || i >= kGSourceCount)
        return 0;
    return kChannelOfSource[static_cast<size_t>(i)];
}

void GSearch::SetSearch(GSource src, int vz, int typ, int dir, double stat, int msg)
{
    Src = src;
    SetKanal();
    Vz = vz;
    Typ = typ;
    Dir = dir;
    Stat = stat;
    Msg = msg;
}

void GSearch::SetKanal()
{
    Kanal = SourceChannel(Src);
}

void GSearch::CopySearch(const GSearch *other)
{
    if (!other)
        return;
    Kanal = other->Kanal;
    Vz = other->Vz;
    Typ = other->Typ;
    Dir = other->Dir;
    Stat = other->Stat;
    Msg = other->Msg;
    Separator = other->Separator;
    Alias = other->Alias;
    Table = other->Table;
}
