#pragma once
// The processor time the calling thread has used, for checks that a piece
// of work stays within its length: unlike the wall clock it does not grow
// while a loaded machine runs other processes.

#include <QtGlobal>
#include <ctime>

class ThreadCpuTimer {
public:
    ThreadCpuTimer() { start(); }
    void start() { m_start = now(); }
    // Milliseconds since start().
    qint64 elapsed() const { return (now() - m_start) / 1000000; }

private:
    static qint64 now()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_start = 0;
};
