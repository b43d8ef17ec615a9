// Speed of a rolling backup of the large vault against copying the same file with the system's own
// copy and one fsync, the least a backup to the same disk could cost. The backup should stay within
// 1.3 times that floor (target_ms is 1.3 times floor_ms).

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// cp followed by fsync of the copy, into the folder the backups go to.
void copyAndSync(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    const int descriptor = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)::fsync(descriptor);
        ::close(descriptor);
    }
}

// The floor is timed beside each backup, in turns (the floor first in one iteration, the backup first
// in the next), so that both meet the disk and the machine's load of the same moments; the copies
// are removed outside the timings.
void BM_RollingBackupLargeVault(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedraVault& vault = generated.vault();
    vault.checkpointForSingleFileSync();
    const QString vaultPath = *vault.fileURL();
    QTemporaryDir folder(QFileInfo(vaultPath).absolutePath() + QStringLiteral("/bench-XXXXXX"));
    const QString floorCopy = folder.filePath(QStringLiteral("floor.copy"));
    // Once untimed, so that the vault file is read from memory by the first of both.
    copyAndSync(vaultPath, floorCopy);
    QFile::remove(floorCopy);
    FloorReport report;
    bool floorFirst = true;
    for (auto _ : state) {
        const auto floor = [&] {
            report.timeFloor([&] { copyAndSync(vaultPath, floorCopy); });
            QFile::remove(floorCopy);
        };
        const auto backup = [&] {
            QString path;
            report.time([&] { path = vault.createRollingBackup(0, folder.path()); });
            QFile::remove(path);
        };
        if (floorFirst) {
            floor();
            backup();
        } else {
            backup();
            floor();
        }
        floorFirst = !floorFirst;
    }
    report.publish(state, 1.3 * report.floorMilliseconds());
    state.counters["vault_mb"] = static_cast<double>(QFileInfo(vaultPath).size()) / (1 << 20);
}
BENCHMARK(BM_RollingBackupLargeVault)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a backup costs the rest of the application while it copies the large vault: a save made
// during the copy (median_ms, against the time of one block of the copy as its floor: the save
// should wait one block at most, target 1.5 blocks), and, as a counter, how long the copy takes
// to end once it is asked to stop (quit): stop_ms, also within a block.
void BM_SaveAndStopDuringBackup(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedraVault& vault = generated.vault();
    vault.checkpointForSingleFileSync();
    const QString vaultPath = *vault.fileURL();
    QTemporaryDir folder(QFileInfo(vaultPath).absolutePath() + QStringLiteral("/bench-XXXXXX"));
    std::vector<double> blocks;
    std::vector<double> stops;
    std::vector<double> saves;
    int saved = 0;
    for (auto _ : state) {
        for (const bool stopping : {false, true}) {
            std::stop_source stop;
            auto last = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point asked{};
            int block = 0;
            const auto progress = [&](std::int64_t, std::int64_t) {
                const auto now = std::chrono::steady_clock::now();
                blocks.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                if (++block != 3)
                    return;
                if (stopping) {
                    asked = std::chrono::steady_clock::now();
                    stop.request_stop();
                    return;
                }
                // From another thread, as the window's save would come.
                std::thread saver([&] {
                    const auto start = std::chrono::steady_clock::now();
                    vault.dbWriter().write([&](Connection& c) {
                        c.execute("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('bench_save', ?1)",
                                  {QString::number(++saved)});
                    });
                    saves.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                });
                saver.join();
            };
            try {
                QFile::remove(vault.createRollingBackup(0, folder.path(), stop.get_token(), progress));
            } catch (const std::exception&) {
                stops.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
            }
            vault.checkpointForSingleFileSync();
        }
    }
    const double blockMs = FloorReport::median(blocks);
    const double saveMs = FloorReport::median(saves);
    state.counters["median_ms"] = saveMs;
    state.counters["floor_ms"] = blockMs;
    state.counters["x_floor"] = blockMs > 0 ? saveMs / blockMs : 0;
    state.counters["target_ms"] = 1.5 * blockMs;
    state.counters["stop_ms"] = FloorReport::median(stops);
    state.counters["vault_mb"] = static_cast<double>(QFileInfo(vaultPath).size()) / (1 << 20);
}
BENCHMARK(BM_SaveAndStopDuringBackup)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
