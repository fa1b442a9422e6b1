#include "dbtest.h"

#include <QProcess>

using namespace dbtest;

TEST_F(DbTest, TwoProcessesWritingAtOnceLoseNothing)
{
    TableDef t;
    t.name = "w";
    t.fields = {field("writer", FieldType::Integer, 0, true), field("n", FieldType::Integer, 0, true),
                field("text", FieldType::String, 60)};
    t.indexes = {index("primary", {"writer", "n"}, true), index("", {"text"})};
    db->createTable(t);

    const int rows = 2000;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= 2; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(DB_TEST_WRITER), {path(), QString::number(w), QString::number(rows), "7"});
        ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        writers.push_back(std::move(p));
    }
    // This process reads meanwhile, holding statements open.
    TableCursor reader(db, "w");
    reader.open();
    for (auto &p : writers) {
        while (!p->waitForFinished(20)) {
            reader.first();
            reader.next();
        }
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    reader.close();

    for (int w = 1; w <= 2; ++w) {
        const auto r = db->selectAll("SELECT count(*), count(DISTINCT n), min(n), max(n) FROM w WHERE writer = ?", {w});
        EXPECT_EQ(r[0][0].toInt(), rows) << "writer " << w;
        EXPECT_EQ(r[0][1].toInt(), rows);
        EXPECT_EQ(r[0][2].toInt(), 0);
        EXPECT_EQ(r[0][3].toInt(), rows - 1);
    }
    EXPECT_EQ(db->selectAll("PRAGMA integrity_check")[0][0].toString(), "ok");
}
