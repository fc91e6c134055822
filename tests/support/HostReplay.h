#pragma once
// The host as its users run it: a separate process on the offscreen platform, its JSON lines
// read back, with the readers the tests share.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <vector>

namespace host_replay {

struct HostRun {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
    std::vector<QJsonObject> lines;

    std::vector<QJsonObject> OfType(const QString& type) const;
    std::vector<QJsonObject> OfType(const char* type) const { return OfType(QString::fromLatin1(type)); }
    /// The command ids the start line lists.
    QStringList Commands() const;
};

struct HostOptions {
    QString workingDirectory;
    QStringList unset;                  // taken out of the environment first
    std::map<QString, QString> env;     // then set
};

/// Runs `program` with `args` and waits up to a minute, killing it past that. Every line it
/// writes to stdout must be a JSON object.
HostRun RunHost(const QString& program, const QStringList& args, const HostOptions& options = {});

inline QJsonObject Values(const QJsonObject& result) { return result.value(QStringLiteral("values")).toObject(); }
inline QString Value(const QJsonObject& result, const char* key) {
    return Values(result).value(QLatin1String(key)).toString();
}
inline int LineOf(const QJsonObject& o) { return o.value(QStringLiteral("line")).toInt(); }

#ifdef TREL_HOST_EXE
/// The built host on a script; a crash fails the test, with what the host wrote to stderr.
/// The texts are the modules' own (Chinese) unless `extra` names a language.
inline HostRun ReplayScript(const QString& script, const QStringList& extra = {}) {
    QStringList args{QStringLiteral("--script"), script};
    if (!extra.contains(QStringLiteral("--language"))) args << QStringLiteral("--language") << QStringLiteral("zh");
    HostRun r = RunHost(QStringLiteral(TREL_HOST_EXE), args + extra);
    EXPECT_FALSE(r.crashed) << r.err.toStdString();
    return r;
}

/// The built host on a script of `text`, written to a file of its own for the run.
inline HostRun ReplayScriptText(const QByteArray& text, const QStringList& extra = {}) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("test.script")));
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        ADD_FAILURE() << "cannot write the script: " << f.errorString().toStdString();
        return HostRun{};
    }
    f.close();
    return ReplayScript(f.fileName(), extra);
}
#endif

}  // namespace host_replay
