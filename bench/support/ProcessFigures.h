#pragma once

#include "support/LargeVaultGenerator.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace ledra::bench {

// What the probes that start themselves as child processes share: how a child is started and on
// which vault, the memory figures the child reads about itself, and the "name=value" fields of the
// line it prints for the parent.
namespace ProcessFigures {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS", "RssAnon", "RssFile"); 0 when unreadable.
inline double statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The value of "name=value" among the line's space-separated fields; -1 when it is missing.
inline double field(const QByteArray& line, const char* name) {
    const QByteArray prefix = QByteArray(name) + '=';
    for (const QByteArray& part : line.trimmed().split(' '))
        if (part.startsWith(prefix))
            return part.mid(prefix.size()).toDouble();
    return -1;
}

// A probe's child is the probe itself started as "--child VAULT SETTINGS"; the child's exit code
// when this process is one, none otherwise.
template <typename RunChild> std::optional<int> runAsChild(int argc, char** argv, RunChild&& runChild) {
    if (argc != 4 || qstrcmp(argv[1], "--child") != 0)
        return std::nullopt;
    const QString vault = QString::fromLocal8Bit(argv[2]);
    const QString settings = QString::fromLocal8Bit(argv[3]);
    int childArgc = 1;
    return runChild(childArgc, argv, vault, settings);
}

// The vault a probe runs on: the file named first on its command line, else the benchmark vault,
// generated for it and kept while the probe runs, its log folded into its one file and copied for the
// children (empty when the copy could not be made).
struct ProbedVault {
    std::unique_ptr<LargeVaultGenerator> generated;
    QString path;
};

inline ProbedVault probedVault(const QStringList& arguments) {
    ProbedVault probed;
    probed.path = arguments.size() > 1 ? arguments[1] : QString();
    if (probed.path.isEmpty()) {
        probed.generated = std::make_unique<LargeVaultGenerator>();
        const QString generatedPath = *probed.generated->vault().fileURL();
        probed.generated->vault().checkpointForSingleFileSync();
        // The generator keeps its vault open, and an open vault is held against other processes:
        // the children open a copy of it beside it.
        probed.path = generatedPath + QStringLiteral(".probe");
        QFile::remove(probed.path);
        if (!QFile::copy(generatedPath, probed.path))
            probed.path.clear();
    }
    return probed;
}

// The runs asked for second on the command line; 5 when none is.
inline int runsAsked(const QStringList& arguments) {
    return arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 5;
}

// The one-minute load average of the machine; -1 when unreadable.
inline double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

inline double millisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace ProcessFigures

} // namespace ledra::bench
