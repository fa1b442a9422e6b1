// The table editor's range functions, SQL page and exchange files.

#include "tgtabwrk.h"

#include "gmrkvonbis.h"

int TGTabwrk::TblFkt_VonBis_Input(GDSVBFunction)
{
    return 0;
}

void TGTabwrk::TblFkt_VonBis_Exec(GDSVBFunction, GMRKVonBis &) {}
void TGTabwrk::TblFkt_Set_Default() { SFKSetTyp(); }
void TGTabwrk::PRTRichEdit(bool) {}
void TGTabwrk::TDSChange() {}
void TGTabwrk::SQLTBL() {}
void TGTabwrk::SQLNext() {}
void TGTabwrk::SQLBack() {}
void TGTabwrk::TBLexport() {}
void TGTabwrk::MemSqlCmdChange() {}
void TGTabwrk::MemSqlCmdDblClick() {}
void TGTabwrk::Dump() {}
void TGTabwrk::Load() {}
QString TGTabwrk::ExchangeFileName() const { return QString(); }
