#include "FuzzChecks.h"

#include "Services/Tax/TaxIntelligenceService.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

// A tax-table package file is read from outside: any bytes either fail with a package error or
// give a package that passes validation and writes back to bytes that read as the same schedules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TaxTableUpdatePackage package = TaxIntelligenceService::decodeUpdatePackage(bytes);
        fuzz::require(!package.schedules.empty());
        TaxIntelligenceService::validateUpdatePackage(package);
        (void)package.coveredYears();
        // Texts may hold what UTF-8 cannot carry; the figures must come back exactly.
        fuzz::require(TaxIntelligenceService::decodeUpdatePackage(package.toJson()).schedules == package.schedules);
    } catch (const TaxIntelligenceService::TaxPackageError& error) {
        fuzz::require(!error.errorDescription().isEmpty());
    }
    return 0;
}
