#pragma once

#include "Models/Ledger/Transaction.h"
#include "Services/Common/BackgroundTasks.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
class MaintenanceService;
} // namespace ledra

namespace quillfen {

class AppState;

// The bulk find-and-replace mode of the global search sheet. "Find Matches" previews at most 200
// non-transfer transactions whose payee or memo contains the find text and/or that have the chosen
// category; applying gives every previewed transaction the new payee, category and/or memo in one
// write. Both run off the GUI thread.
//
// What is written is always the preview the user saw: applying is refused while a preview is on
// its way or a write is running, and a preview that arrives after the find text or category was
// edited is dropped (its generation is no longer current), so the list never shows, and apply
// never writes, matches for a filter the user has since left.
class BulkReplaceViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString findQuery READ findQuery WRITE setFindQuery NOTIFY findFieldsChanged)
    Q_PROPERTY(
        std::optional<QString> findCategoryId READ findCategoryId WRITE setFindCategoryId NOTIFY findFieldsChanged)
    Q_PROPERTY(
        std::vector<ledra::Transaction> matchedTransactions READ matchedTransactions NOTIFY matchedTransactionsChanged)
    Q_PROPERTY(std::optional<QString> findError READ findError NOTIFY matchedTransactionsChanged)
    Q_PROPERTY(QString replacePayee READ replacePayee WRITE setReplacePayee NOTIFY replacementChanged)
    Q_PROPERTY(std::optional<QString> replaceCategoryId READ replaceCategoryId WRITE setReplaceCategoryId NOTIFY
                   replacementChanged)
    Q_PROPERTY(QString replaceMemo READ replaceMemo WRITE setReplaceMemo NOTIFY replacementChanged)
    Q_PROPERTY(bool isFinding READ isFinding NOTIFY busyChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY busyChanged)
    Q_PROPERTY(bool canApply READ canApply NOTIFY canApplyChanged)

public:
    static constexpr int kPreviewLimit = 200;

    BulkReplaceViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor = {},
                         QObject* parent = nullptr);

    [[nodiscard]] const QString& findQuery() const { return m_findQuery; }
    void setFindQuery(const QString& text);
    // None: any category.
    [[nodiscard]] const std::optional<QString>& findCategoryId() const { return m_findCategoryId; }
    void setFindCategoryId(const std::optional<QString>& categoryId);

    [[nodiscard]] const std::vector<ledra::Transaction>& matchedTransactions() const { return m_matched; }
    // Why the last find failed; its preview is then empty.
    [[nodiscard]] const std::optional<QString>& findError() const { return m_findError; }
    // "3 matching non-transfer transactions"
    [[nodiscard]] QString matchCountText() const;
    // "Apply Replace to All 3"
    [[nodiscard]] QString applyButtonText() const;

    // Blank texts and no category keep the field as it is.
    [[nodiscard]] const QString& replacePayee() const { return m_replacePayee; }
    void setReplacePayee(const QString& text);
    [[nodiscard]] const std::optional<QString>& replaceCategoryId() const { return m_replaceCategoryId; }
    void setReplaceCategoryId(const std::optional<QString>& categoryId);
    [[nodiscard]] const QString& replaceMemo() const { return m_replaceMemo; }
    void setReplaceMemo(const QString& text);
    // Some replacement is given: a payee or memo with more than spaces and tabs, or a category.
    [[nodiscard]] bool hasReplacement() const;

    [[nodiscard]] bool isFinding() const { return m_isFinding; }
    [[nodiscard]] bool isApplying() const { return m_isApplying; }
    // A preview to write to, a replacement, and nothing loading or writing.
    [[nodiscard]] bool canApply() const;

    // Starts a new preview for the current find fields; an earlier one still on its way is dropped.
    void runFind();
    // Writes the replacement to every previewed transaction. The outcome is reported through
    // AppState (the toast "Updated n transactions", or the failure in errorMessage) even when the
    // sheet closed meanwhile; the preview is then found again.
    void applyBulkReplace();

Q_SIGNALS:
    void findFieldsChanged();
    void matchedTransactionsChanged();
    void replacementChanged();
    void busyChanged();
    void canApplyChanged();

private:
    // Drops the preview on its way: it was asked for with find fields that no longer hold.
    void abandonFind();
    void setFinding(bool finding);
    void setApplying(bool applying);
    void updateCanApply();

    AppState& m_state;
    ledra::MaintenanceService& m_maintenance;
    QString m_findQuery;
    std::optional<QString> m_findCategoryId;
    std::vector<ledra::Transaction> m_matched;
    std::optional<QString> m_findError;
    QString m_replacePayee;
    std::optional<QString> m_replaceCategoryId;
    QString m_replaceMemo;
    bool m_isFinding = false;
    bool m_isApplying = false;
    bool m_canApply = false;
    std::uint64_t m_findGeneration = 0;
    // Last, so it is the first to go: running work ends before anything else of this object does.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
