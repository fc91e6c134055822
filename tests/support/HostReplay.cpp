/*
 * Starts a host program as a child process, waits for it to end and turns its standard output into
 * JSON objects that tests can query. RunHost builds the environment, runs the process and fills a
 * HostRun with the exit state, both raw streams and the parsed lines. OfType then filters those
 * lines, and Commands builds on it.
 */
#include "HostReplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace host_replay {

std::vector<QJsonObject> HostRun::OfType(const QString& type) const {
    std::vector<QJsonObject> r;
    for (const QJsonObject& o : lines)
        if (o.value(QStringLiteral("type")).toString() == type) r.push_back(o);
    return r;
}

QStringList HostRun::Commands() const {
    QStringList ids;
    // Ids from several start lines are joined in output order, duplicates included.
    for (const QJsonObject& o : OfType(QStringLiteral("start")))
        for (const auto& v : o.value(QStringLiteral("commands")).toArray()) ids << v.toString();
    return ids;
}

HostRun RunHost(const QString& program, const QStringList& args, const HostOptions& options) {
    QProcess p;
    if (!options.workingDirectory.isEmpty()) p.setWorkingDirectory(options.workingDirectory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Removal comes before insertion, so a name in both lists ends up set, and callers can
    // override the offscreen platform.
    for (const QString& name : options.unset) env.remove(name);
    for (const auto& kv : options.env) env.insert(kv.first, kv.second);
    p.setProcessEnvironment(env);
    p.start(program, args);
    HostRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waiting again after the kill lets the exit state below describe the ended process.
        p.waitForFinished();
        ADD_FAILURE() << "the host did not finish";
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonDocument d = QJsonDocument::fromJson(line.toUtf8());
        EXPECT_TRUE(d.isObject()) << "not a JSON object: " << line.toStdString();
        // A line that fails the check still adds an empty object, so later lines keep their
        // positions.
        r.lines.push_back(d.object());
    }
    return r;
}

}  // namespace host_replay
