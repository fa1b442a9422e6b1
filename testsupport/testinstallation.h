#pragma once
// A complete installation tree for one test, laid out from the medium: bin/
// (the current directory while the test runs), lib/ with the configuration
// files of data/lib, daten/ with copies of the medium's databases, and an
// alias registry of its own whose drive X: is the tree's root.

#include "tempdir.h"
#include "testdatabases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <memory>

class TestInstallation {
public:
    TestInstallation()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("lib/pictures/icons"));
        root.mkpath(QStringLiteral("daten/System"));
        copyTree(QStringLiteral(VOXA_DATA_DIR) + QStringLiteral("/lib"), m_dir.file(QStringLiteral("lib")));
        copyTree(QStringLiteral(VOXA_MEDIUM_DIR), m_dir.path());
        m_dir.write(QStringLiteral("aliases.conf"),
                    QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                                   "vxadaten=%1/daten/appl.sqlite\n")
                        .arg(m_dir.path())
                        .toUtf8());
        m_registry = std::make_unique<AliasRegistryScope>(m_dir.file(QStringLiteral("aliases.conf")));
        m_savedDir = QDir::currentPath();
        QDir::setCurrent(m_dir.file(QStringLiteral("bin")));
    }
    ~TestInstallation()
    {
        QDir::setCurrent(m_savedDir);
    }
    TestInstallation(const TestInstallation &) = delete;
    TestInstallation &operator=(const TestInstallation &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.file(relative); }
    // Replaces a file of the tree (for example a configuration file).
    void write(const QString &relative, const QByteArray &content) const { m_dir.write(relative, content); }
    // Sets the language of user texts ("00" German, "01" English) in the
    // general configuration, which the programs read when they start.
    void setLanguage(const QString &code) const
    {
        QFile config(file(QStringLiteral("lib/genere.ggg")));
        if (!config.open(QIODevice::ReadOnly))
            return;
        QString settings = QString::fromUtf8(config.readAll());
        config.close();
        settings.replace(QRegularExpression(QStringLiteral("\\$G_LANGUAGE +[0-9]+")),
                         QStringLiteral("$G_LANGUAGE     ") + code);
        write(QStringLiteral("lib/genere.ggg"), settings.toUtf8());
    }

private:
    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            QFile::copy(source, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    TestDir m_dir;
    std::unique_ptr<AliasRegistryScope> m_registry;
    QString m_savedDir;
};
