#pragma once
// The host as its users run it: a copy of TrelHost with the libraries beside it and the test
// add-ins, run as a separate process on a script, its JSON lines read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "HostReplay.h"

namespace host_test {

using host_replay::HostRun;
using host_replay::LineOf;
using host_replay::Values;

/// A copy of the host and the libraries beside it, plus the test add-ins, in a folder of
/// its own: the host loads what is beside it, and build/bin must not get test add-ins.
class HostCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QFileInfo host(QStringLiteral(TREL_HOST_EXE));
        const QDir bin = host.absoluteDir();
        ASSERT_TRUE(QFile::copy(host.absoluteFilePath(), Path(QStringLiteral("TrelHost"))));
        for (const QFileInfo& lib : bin.entryInfoList({QStringLiteral("lib*.so")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(lib.absoluteFilePath(), Path(lib.fileName())));
        // The translations beside it, as the build and an installation have them.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("translations")));
        for (const QFileInfo& qm : QDir(bin.filePath(QStringLiteral("translations"))).entryInfoList({QStringLiteral("*.qm")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(qm.absoluteFilePath(), Path(QStringLiteral("translations/") + qm.fileName())));
        for (const char* addin : {TREL_TEST_ADDIN, TREL_TEST_DEPENDENT}) {
            const QFileInfo f(QString::fromUtf8(addin));
            ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), Path(f.fileName())));
        }
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WriteFile(const QString& name, const QByteArray& text) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    HostRun Start(const QStringList& args, const std::map<QString, QString>& extraEnv = {}) const {
        host_replay::HostOptions o;
        o.workingDirectory = m_dir.path();
        o.unset << QStringLiteral("TREL_ADDINS");
        // The recent-files list goes to the test's folder, not the user's settings.
        o.env[QStringLiteral("XDG_CONFIG_HOME")] = m_dir.filePath(QStringLiteral("config"));
        // A Chinese locale, the modules' own language, unless the test says otherwise.
        o.env[QStringLiteral("LANGUAGE")] = QStringLiteral("zh_CN");
        for (const auto& kv : extraEnv) o.env[kv.first] = kv.second;
        return host_replay::RunHost(Path(QStringLiteral("TrelHost")), args, o);
    }

    HostRun Replay(const QByteArray& script, QStringList extra = {}) const {
        return Start(QStringList{QStringLiteral("--script"), WriteFile(QStringLiteral("test.script"), script)} + extra);
    }

    QTemporaryDir m_dir;
};

}  // namespace host_test
