#pragma once
// SQL run on a database file by another program: the sqlite3 library
// opened directly, beside the suite's own connection.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

inline void runAsOtherProgram(const QString &file, const char *sql)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(other, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(other);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}
