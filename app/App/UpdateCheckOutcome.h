#pragma once

#include "App/RemoteVersionManifest.h"

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <iosfwd>
#include <optional>
#include <variant>

namespace quillfen {

// The three cases of UpdateCheckOutcome. They live outside it so the variant can default-construct
// them (a nested class is not default-constructible until its enclosing class is complete).

// The manifest's version is not newer than the running one.
struct UpdateCheckUpToDate {
    QString currentVersion;
    int currentBuild = 1;
    QString remoteVersion;
    // The manifest's latest tax-table year, only when it is newer than the newest installed.
    std::optional<int> newerTaxYear;
    // Only an https address with a host; anything else in the manifest is dropped.
    std::optional<QUrl> taxTableURL;
    bool operator==(const UpdateCheckUpToDate&) const = default;
};

struct UpdateCheckAvailable {
    RemoteVersionManifest manifest;
    QString currentVersion;
    int currentBuild = 1;
    bool operator==(const UpdateCheckAvailable&) const = default;
};

struct UpdateCheckFailed {
    QString message;
    bool operator==(const UpdateCheckFailed&) const = default;
};

// The result of one update check: up to date, a newer release, or why the check failed.
struct UpdateCheckOutcome {
    using UpToDate = UpdateCheckUpToDate;
    using UpdateAvailable = UpdateCheckAvailable;
    using Failed = UpdateCheckFailed;

    std::variant<UpToDate, UpdateAvailable, Failed> value;

    [[nodiscard]] static UpdateCheckOutcome upToDate(UpToDate details) { return {std::move(details)}; }
    [[nodiscard]] static UpdateCheckOutcome updateAvailable(UpdateAvailable details) {
        return {std::move(details)};
    }
    [[nodiscard]] static UpdateCheckOutcome failed(QString message) { return {Failed{std::move(message)}}; }

    [[nodiscard]] const UpToDate* asUpToDate() const { return std::get_if<UpToDate>(&value); }
    [[nodiscard]] const UpdateAvailable* asUpdateAvailable() const {
        return std::get_if<UpdateAvailable>(&value);
    }
    [[nodiscard]] const Failed* asFailed() const { return std::get_if<Failed>(&value); }

    bool operator==(const UpdateCheckOutcome&) const = default;
};

void PrintTo(const UpdateCheckOutcome& outcome, std::ostream* os);

} // namespace quillfen

Q_DECLARE_METATYPE(quillfen::UpdateCheckOutcome)
