#pragma once

#include "App/UpdateCheckOutcome.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillfen {

class AppState;

// What the update check sheet shows, read from AppState's check state: running, nothing yet, up to
// date, a newer version, or why the check failed. The manifest comes from the network, so every
// text of it is for plain-text display only, and only https addresses of it are ever opened (the
// download page and the tax-table supplement), through AppState's opener.
class UpdateCheckViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quillfen::UpdateCheckViewModel::Phase phase READ phase NOTIFY changed)

public:
    // Decided in this order: a running check wins whatever outcome is stored.
    enum class Phase { checking, nothingYet, upToDate, updateAvailable, failed };
    Q_ENUM(Phase)

    explicit UpdateCheckViewModel(AppState& state, QObject* parent = nullptr);

    [[nodiscard]] Phase phase() const;
    // The symbol's name and the title of the header.
    [[nodiscard]] QString headerIcon() const;
    [[nodiscard]] QString headerTitle() const;
    // "Current version: Quillfen 1.2.0 (Build 7)"
    [[nodiscard]] static QString currentVersionLine();
    // "Checking updates.example.org/versions/quillfen.json…"
    [[nodiscard]] QString checkingLine() const;

    // The stored outcome decides the footer, also while a new check runs.
    [[nodiscard]] bool offersUpdate() const { return available() != nullptr; }
    [[nodiscard]] bool canCheckAgain() const;

    // The stored outcome's parts; null or none when it is of another kind.
    [[nodiscard]] const UpdateCheckOutcome::UpToDate* upToDate() const;
    [[nodiscard]] const UpdateCheckOutcome::UpdateAvailable* available() const;
    [[nodiscard]] std::optional<QString> failureMessage() const;
    // "2027 IRS Tax Table Supplement Available", only for a newer tax year.
    [[nodiscard]] std::optional<QString> taxSupplementTitle() const;
    // Only with the supplement notice and an https address.
    [[nodiscard]] std::optional<QUrl> taxTableAddress() const;
    // "Version 1.3.0 (Build 12)"
    [[nodiscard]] std::optional<QString> availableVersionTitle() const;
    // "Released 2026-03-01"; none for a missing or empty date. The date is shown as the manifest
    // gives it.
    [[nodiscard]] std::optional<QString> releasedLine() const;
    // None for missing or empty texts.
    [[nodiscard]] std::optional<QString> releaseNotes() const;
    [[nodiscard]] std::optional<QString> checksum() const;

    void skipThisVersion();
    void later();
    // Opens the manifest's download address when it is a well-formed https address; closes the
    // sheet either way.
    void openDownloadPage();
    void checkAgain();
    void close();
    // Leaves the sheet open.
    void openTaxTable();

Q_SIGNALS:
    void changed();
    void dismissRequested();

private:
    AppState& m_state;
};

} // namespace quillfen
