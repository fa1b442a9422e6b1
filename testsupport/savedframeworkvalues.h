#pragma once
// Every framework value that the start-up or a test sets, put back at the
// end of a scope, so a test leaves the next one the values it found. For the
// tests of the framework and the programs (it needs ubas/core).

#include "gformatsettings.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class SavedFrameworkValues {
public:
    SavedFrameworkValues()
        : m_tabAct00(G_TAB_ACT00), m_softCount(G_SOFT_COUNT), m_softColBtn(G_SOFT_COLBTN),
          m_softLevelIni(G_SOFT_LEVEL_INI), m_dbgAplOption(G_DBG_APLOPTION), m_dbgPrgOption(G_DBG_PRGOPTION),
          m_driveTyp(G_DRIVE_TYP), m_logWrite(G_LOG_WRITE), m_workArea(G_WORK_AREA), m_screenOrigin(WorkAreaScreenOrigin), m_abortCode(AbortCode),
          m_today{G_DATE_TDY_YEAR, G_DATE_TDY_MONTH, G_DATE_TDY_DAY, G_DATE_TDY_DAYWEEK},
          m_formats(formatSettings())
    {
        for (const QString *value : texts())
            m_texts.append(*value);
    }
    ~SavedFrameworkValues()
    {
        int i = 0;
        for (QString *value : texts())
            *value = m_texts.value(i++);
        G_TAB_ACT00 = m_tabAct00;
        G_SOFT_COUNT = m_softCount;
        G_SOFT_COLBTN = m_softColBtn;
        G_SOFT_LEVEL_INI = m_softLevelIni;
        G_DBG_APLOPTION = m_dbgAplOption;
        G_DBG_PRGOPTION = m_dbgPrgOption;
        G_DRIVE_TYP = m_driveTyp;
        G_LOG_WRITE = m_logWrite;
        G_WORK_AREA = m_workArea;
        WorkAreaScreenOrigin = m_screenOrigin;
        AbortCode = m_abortCode;
        G_DATE_TDY_YEAR = m_today[0];
        G_DATE_TDY_MONTH = m_today[1];
        G_DATE_TDY_DAY = m_today[2];
        G_DATE_TDY_DAYWEEK = m_today[3];
        formatSettings() = m_formats;
    }
    SavedFrameworkValues(const SavedFrameworkValues &) = delete;
    SavedFrameworkValues &operator=(const SavedFrameworkValues &) = delete;

private:
    static QList<QString *> texts()
    {
        return {
            &G_PATH_LOCAL, &G_PATH_WORK, &G_PATH_APPL, &G_PATH_ICO, &G_LANGUAGE, &G_INI_APPL, &G_MSG_ALLG,
            &G_MSG_SPEZ, &G_DB_SYS, &G_DB_APPL, &G_DB_ACT, &G_TAB_SYS, &G_TAB_APPL, &G_TAB_ACT, &G_INI_SYS,
            &G_DOC_SYS, &G_DOC_ACT, &G_HLP_SYS, &G_HLP_ACT, &G_HLP_TB003, &G_ERR_SYS, &G_MANDANT, &G_GEN_USER,
            &G_NUM_NK, &DB_HLP_SQL, &HOL_NAT, &HOL_NATSTATE, &HOL_INT, &HOL_INTSTATE, &G_USERNAME, &G_USERGRP,
            &G_HOST_NAME, &G_HOST_ADDR, &G_PORT, &G_VERWEND_GEN, &G_SOFT_STRG, &G_SOFT_SHIFT, &G_DATE_SEP,
            &G_TIME_SEP, &G_LOGCAV_NAME, &G_LOGCOMP_NAME, &G_DBG_PARAM};
    }

    QStringList m_texts;
    QStringList m_tabAct00;
    int m_softCount;
    int m_softColBtn;
    int m_softLevelIni;
    bool m_dbgAplOption;
    bool m_dbgPrgOption;
    int m_driveTyp;
    bool m_logWrite;
    GRect m_workArea;
    QPoint m_screenOrigin;
    int m_abortCode;
    std::array<int, 4> m_today;
    GFormatSettings m_formats;
};
