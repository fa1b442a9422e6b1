#pragma once
// The search record handed to the data reader/writer: which logical source
// (and so which channel), which operation, and the state it reports back.

#include <QString>

// The logical data sources; each maps to one of the reader/writer's channels.
enum GSource {
    seNo,
    seSysMsg,
    seSysHlp,
    seSysDoc,
    seAppMsg,
    seSysTab,
    seAppHlp,
    seAppDoc,
    seSysVal,
    seVBSource,
    seActMsg,
    seActHlp,
    seActDoc,
    seSysIni,
    seAppIni,
    seAppTab,
    seSysSql,
    seAct00,
    seAct01,
    seAct02,
    seAct03,
    seAct04,
    seAct05,
    seVBDest,
    seAct06,
    seAct07,
    seAct08,
    seAct09,
    seAct10,
    seAct11,
    seAct12,
    seAct13,
    seAct14,
    seAct15,
    sePrt00,
    sePrt01,
    sePrt02,
    sePrt03,
    sePrt04,
    sePrt05,
    seSysErr,
};

inline constexpr int kGSourceCount = seSysErr + 1;

// The kind of a channel.
enum GAccessType { atQuery, atTable, atFile };

// The result word of the code-table, record, log and parameter services.
enum GSearchMsg { smsgOk, smsgFail, smsgBlocked };

// The channel a source is read through (0 to 45).
int SourceChannel(GSource source);

class GSearch {
public:
    GSource Src = seNo;
    int Kanal = 0;
    int Vz = 0;   // carried for the caller; the reader/writer does not read it
    int Typ = 0;  // 1 navigate, 2 SQL, 3 insert, 4 delete, 5 post, 6 commit, 7 edit, 8 cancel
    int Dir = 0;  // 1 first, 2 next, 3 find key, 4 locate / find nearest, 5 prior, 6 last
    // Request -1 prepare, 0 open and run, other run; result 1 done, 5 end, 6 not found.
    double Stat = 0;
    int Msg = 0;  // 1: a failure raises G_DB_ERROR
    QString Separator;
    bool RecordFound = false;
    QString Alias;
    QString Table;

    // Sets the six values at once; Kanal follows from Src.
    void SetSearch(GSource src, int vz, int typ, int dir, double stat, int msg);
    // Kanal := the channel of Src.
    void SetKanal();
    // Copies everything but Src and RecordFound; a null search is ignored.
    void CopySearch(const GSearch *other);
};
