// A file's stamp changes with every write to it, and only then.

#include "platform/os/filestamp.h"

#include "tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

using platform::os::FileStamp;
using platform::os::fileStamp;

namespace {

// Rewrites the file in place with text of the same length.
void rewrite(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(text), text.size());
}

TEST(FileStamp, ChangesWithEveryWrite)
{
    struct Case {
        const char *description;
        std::function<void(const QString &path)> change;
        bool changed;
    };
    const Case cases[] = {
        {"read only",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             file.readAll();
         },
         false},
        {"same length written", [](const QString &path) { rewrite(path, "bbbb"); }, true},
        // Copying tools set the old modification time on what they wrote.
        {"same length written, modification time set back",
         [](const QString &path) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             rewrite(path, "cccc");
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         },
         true},
        {"longer", [](const QString &path) { rewrite(path, "aaaaaa"); }, true},
    };
    for (const Case &c : cases) {
        TestDir dir;
        const QString path = dir.write(QStringLiteral("file.txt"), "aaaa");
        const std::optional<FileStamp> before = fileStamp(path);
        ASSERT_TRUE(before.has_value());
        // Past the file system's clock tick, so a write shows in the times.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.change(path);
        EXPECT_EQ(fileStamp(path) != before, c.changed) << c.description;
    }
}

TEST(FileStamp, OnlyRegularFilesHaveOne)
{
    TestDir dir;
    EXPECT_FALSE(fileStamp(dir.file(QStringLiteral("missing"))).has_value());
    EXPECT_FALSE(fileStamp(dir.path()).has_value());
    EXPECT_TRUE(fileStamp(dir.write(QStringLiteral("x"), "x")).has_value());
}

}  // namespace
