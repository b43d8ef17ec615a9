// Speed of a rolling backup of the large vault against copying the same file with the system's own
// copy and one fsync, the least a backup to the same disk could cost. The backup should stay within
// 1.5 times that floor (target_ms is 1.5 times floor_ms).

#include "Persistence/LedraVault.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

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
    QFile::remove(to);
}

void BM_RollingBackupLargeVault(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedraVault& vault = generated.vault();
    vault.checkpointForSingleFileSync();
    const QString vaultPath = *vault.fileURL();
    QTemporaryDir folder(QFileInfo(vaultPath).absolutePath() + QStringLiteral("/bench-XXXXXX"));
    const QString floorCopy = folder.filePath(QStringLiteral("floor.copy"));
    const double floor = FloorReport::medianMilliseconds([&] { copyAndSync(vaultPath, floorCopy); });
    FloorReport report(floor);
    for (auto _ : state) {
        QString backup;
        report.time([&] { backup = vault.createRollingBackup(0, folder.path()); });
        QFile::remove(backup);
    }
    report.publish(state, 1.5 * floor);
    state.counters["vault_mb"] = static_cast<double>(QFileInfo(vaultPath).size()) / (1 << 20);
}
BENCHMARK(BM_RollingBackupLargeVault)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
