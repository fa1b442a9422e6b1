#pragma once
// A temporary directory for one test, removed afterwards.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

class TestDir {
public:
    TestDir() { m_dir.setAutoRemove(true); }
    // Below the given folder instead of the temporary one.
    explicit TestDir(const QString &base) : m_dir(base + QStringLiteral("/voxa-test-XXXXXX"))
    {
        m_dir.setAutoRemove(true);
    }
    // A folder an installation may be laid out in, which holds neither
    // blanks nor "#": below the temporary folder when its path has neither
    // (as usual), else below /tmp.
    static TestDir forInstallation()
    {
        const QString temp = QDir::tempPath();
        return TestDir(temp.contains(u' ') || temp.contains(u'#') ? QStringLiteral("/tmp") : temp);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes a file (UTF-8) below the directory, creating its folders.
    QString write(const QString &name, const QByteArray &content) const
    {
        const QString p = file(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return p;
    }

private:
    QTemporaryDir m_dir;
};
