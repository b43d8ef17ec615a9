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

// The save a window makes while a backup runs, timed from another thread as the window's would come.
double timeSave(LedraVault& vault, int& saved) {
    double milliseconds = 0;
    std::thread saver([&] {
        const auto start = std::chrono::steady_clock::now();
        vault.dbWriter().write([&](Connection& c) {
            c.execute("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('bench_save', ?1)",
                      {QString::number(++saved)});
        });
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    saver.join();
    return milliseconds;
}

// The least a save can wait behind a backup's blocks: the same save, made once `blocks` blocks of the
// vault file have been copied bare into a new file beside the backups and handed to the disk as the
// backup hands its own. The save's commit is made durable on the disk those blocks are on their way
// to, so on a disk slower than the copy it waits for them, whatever the backup does; what a save
// during the backup waits beyond this is the backup's own doing.
double saveBehindBareBlocks(LedraVault& vault, const QString& vaultPath, const QString& scratchPath, int blocks,
                            int& saved) {
    const std::int64_t blockBytes = DbWriter::Configuration{}.backupBlockBytes;
    const int input = ::open(QFile::encodeName(vaultPath).constData(), O_RDONLY | O_CLOEXEC);
    const int output =
        ::open(QFile::encodeName(scratchPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> piece(std::size_t{256} << 10);
    std::int64_t offset = 0;
    for (int block = 0; block < blocks && input >= 0 && output >= 0; ++block) {
        for (std::int64_t done = 0; done < blockBytes;) {
            const ssize_t read = ::pread(input, piece.data(), piece.size(), offset + done);
            if (read <= 0 || ::pwrite(output, piece.data(), static_cast<std::size_t>(read), offset + done) != read)
                break;
            done += read;
        }
        (void)::sync_file_range(output, offset, blockBytes, SYNC_FILE_RANGE_WRITE);
        offset += blockBytes;
    }
    const double milliseconds = timeSave(vault, saved);
    if (input >= 0)
        ::close(input);
    if (output >= 0) {
        (void)::fsync(output);
        ::close(output);
    }
    QFile::remove(scratchPath);
    return milliseconds;
}

// What a backup costs the rest of the application while it copies the large vault: a save made
// during the copy, after its third block (median_ms), against the same save behind three blocks
// written bare (floor_ms, timed beside it, in turns, so that both meet the disk and the load of the
// same moments; target 1.5 times that floor). The save waits for no lock of the backup, only for
// the disk, so it is not held to the time the copy of a block takes (block_ms), which goes at the
// speed of memory: on a disk slower than that it waits longer than a block's copy. As a counter, how
// long the copy takes to end once it is asked to stop (quit): stop_ms, within a block.
void BM_SaveAndStopDuringBackup(benchmark::State& state) {
    constexpr int kSaveAfterBlock = 3;
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedraVault& vault = generated.vault();
    vault.checkpointForSingleFileSync();
    const QString vaultPath = *vault.fileURL();
    QTemporaryDir folder(QFileInfo(vaultPath).absolutePath() + QStringLiteral("/bench-XXXXXX"));
    std::vector<double> blocks;
    std::vector<double> stops;
    std::vector<double> saves;
    std::vector<double> floors;
    int saved = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        const auto floor = [&] {
            floors.push_back(saveBehindBareBlocks(vault, vaultPath, folder.filePath(QStringLiteral("floor.copy")),
                                                  kSaveAfterBlock, saved));
            vault.checkpointForSingleFileSync();
        };
        if (floorFirst)
            floor();
        for (const bool stopping : {false, true}) {
            std::stop_source stop;
            auto last = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point asked{};
            int block = 0;
            const auto progress = [&](std::int64_t, std::int64_t) {
                const auto now = std::chrono::steady_clock::now();
                blocks.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                if (++block != kSaveAfterBlock)
                    return;
                if (stopping) {
                    asked = std::chrono::steady_clock::now();
                    stop.request_stop();
                    return;
                }
                saves.push_back(timeSave(vault, saved));
            };
            try {
                QFile::remove(vault.createRollingBackup(0, folder.path(), stop.get_token(), progress));
            } catch (const std::exception&) {
                stops.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
            }
            vault.checkpointForSingleFileSync();
        }
        if (!floorFirst)
            floor();
        floorFirst = !floorFirst;
    }
    const double saveMs = FloorReport::median(saves);
    const double floorMs = FloorReport::median(floors);
    state.counters["median_ms"] = saveMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = floorMs > 0 ? saveMs / floorMs : 0;
    state.counters["target_ms"] = 1.5 * floorMs;
    state.counters["block_ms"] = FloorReport::median(blocks);
    state.counters["stop_ms"] = FloorReport::median(stops);
    state.counters["vault_mb"] = static_cast<double>(QFileInfo(vaultPath).size()) / (1 << 20);
}
BENCHMARK(BM_SaveAndStopDuringBackup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
