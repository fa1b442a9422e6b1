// Writes rows into a table "w" through a table cursor, in small transactions,
// as a second user would: dbwriter <file> <writer> <rows> <rows per transaction>.

#include "platform/db/database.h"

#include <QCoreApplication>
#include <cstdio>

using namespace platform::db;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: dbwriter <file> <writer> <rows> <per transaction>\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int writer = QByteArray(argv[2]).toInt();
    const int rows = QByteArray(argv[3]).toInt();
    const int batch = QByteArray(argv[4]).toInt();
    try {
        auto connection = Connection::open(file);
        TableCursor cursor(connection, QStringLiteral("w"));
        cursor.open();
        for (int i = 0; i < rows; i += batch) {
            connection->begin();
            for (int j = i; j < i + batch && j < rows; ++j) {
                cursor.insert();
                cursor.setValue(QStringLiteral("writer"), writer);
                cursor.setValue(QStringLiteral("n"), j);
                cursor.setValue(QStringLiteral("text"), QStringLiteral("row %1 of writer %2").arg(j).arg(writer));
                cursor.post();
            }
            connection->commit();
            // Reads in between, so the cursor holds statements while the
            // other writer commits.
            cursor.first();
            cursor.next();
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "dbwriter %d: %s\n", writer, e.what());
        return 1;
    }
    return 0;
}
