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

namespace host_test {

struct HostRun {
    int exitCode = -1;
    bool crashed = false;
    std::vector<QJsonObject> lines;
    QString out, err;

    std::vector<QJsonObject> OfType(const QString& type) const {
        std::vector<QJsonObject> r;
        for (const auto& o : lines)
            if (o.value(QStringLiteral("type")).toString() == type) r.push_back(o);
        return r;
    }
    QStringList Commands() const {
        QStringList ids;
        for (const auto& o : OfType(QStringLiteral("start")))
            for (const auto& v : o.value(QStringLiteral("commands")).toArray()) ids << v.toString();
        return ids;
    }
};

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
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The recent-files list goes to the test's folder, not the user's settings.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("TREL_ADDINS"));
        for (const auto& kv : extraEnv) env.insert(kv.first, kv.second);
        p.setProcessEnvironment(env);
        p.start(Path(QStringLiteral("TrelHost")), args);
        HostRun r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the host did not finish";
        }
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QJsonParseError e;
            const QJsonDocument d = QJsonDocument::fromJson(line.toUtf8(), &e);
            EXPECT_TRUE(d.isObject()) << "not a JSON object: " << line.toStdString();
            r.lines.push_back(d.object());
        }
        return r;
    }

    HostRun Replay(const QByteArray& script, QStringList extra = {}) const {
        return Start(QStringList{QStringLiteral("--script"), WriteFile(QStringLiteral("test.script"), script)} + extra);
    }

    QTemporaryDir m_dir;
};

inline QJsonObject Values(const QJsonObject& result) { return result.value(QStringLiteral("values")).toObject(); }
inline int LineOf(const QJsonObject& o) { return o.value(QStringLiteral("line")).toInt(); }

}  // namespace host_test
