#pragma once
// Peak memory measured in a fresh process per side, so that neither side inherits what the other
// (or an earlier benchmark) left in the heap: a benchmark starts this program again as
// "gizmora_bench --probe <name> <argument>", the probe does its work and prints "key value" lines
// (sizes in bytes), and the benchmark reads them back.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>

namespace peakprobe {

using Probe = std::function<void(const QString &argument)>;

inline std::map<QString, Probe> &probes()
{
    static std::map<QString, Probe> all;
    return all;
}

// Registers a probe under its name at static initialisation.
struct Registration
{
    Registration(const QString &name, Probe probe) { probes()[name] = std::move(probe); }
};

inline qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process's resident size now, and its peak (VmHWM) since the last resetPeak or its start.
inline qint64 residentBytes() { return statusKilobytes("VmRSS:") * 1024; }
inline qint64 peakBytes() { return statusKilobytes("VmHWM:") * 1024; }

// Sets the peak back to the resident size now (Linux: "5" into clear_refs).
inline bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

inline void report(const char *key, qint64 value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

// Runs the probe named on the command line; false when there is none (the benchmarks run).
inline bool runFromCommandLine(int argc, char **argv, int &exitCode)
{
    if (argc < 3 || QByteArray(argv[1]) != "--probe")
        return false;
    const auto probe = probes().find(QString::fromLocal8Bit(argv[2]));
    if (probe == probes().end()) {
        std::fprintf(stderr, "no probe %s\n", argv[2]);
        exitCode = 2;
        return true;
    }
    probe->second(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    exitCode = 0;
    return true;
}

// Runs a probe in a new process of this program: its "key value" lines; empty when it failed.
inline QHash<QString, qint64> run(const QString &name, const QString &argument)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), name, argument});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QHash<QString, qint64> values;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toLongLong());
    }
    return values;
}

} // namespace peakprobe
