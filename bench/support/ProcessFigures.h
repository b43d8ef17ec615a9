#pragma once

#include <QByteArray>
#include <QFile>

#include <chrono>

namespace ledra::bench {

// What the probes that start themselves as child processes share: the memory figures the child
// reads about itself, and the "name=value" fields of the line it prints for the parent.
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

inline double millisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace ProcessFigures

} // namespace ledra::bench
