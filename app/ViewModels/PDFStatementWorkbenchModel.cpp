#include "ViewModels/PDFStatementWorkbenchModel.h"

#include "App/AppState.h"
#include "Services/DocumentExtractionJob.h"

namespace quillfen {

// Placeholder bodies: the behaviour follows in the next commits.

struct PDFStatementWorkbenchModel::StagingOutcome {};

PDFStatementWorkbenchModel::PDFStatementWorkbenchModel(AppState& state, ledra::LedraVault& vault,
                                                       std::optional<QString> preselectedAccountId,
                                                       std::vector<QUrl> initialFileURLs,
                                                       std::function<void()> onStaged, Environment environment,
                                                       QObject* parent)
    : QObject(parent), m_state(state), m_vault(&vault), m_preselectedAccountId(std::move(preselectedAccountId)),
      m_initialFileURLs(std::move(initialFileURLs)), m_onStaged(std::move(onStaged)),
      m_today(std::move(environment.today)), m_stagingTasks(*this, std::move(environment.stagingExecutor)) {}

PDFStatementWorkbenchModel::~PDFStatementWorkbenchModel() = default;

void PDFStatementWorkbenchModel::start() {}
void PDFStatementWorkbenchModel::stop() {}
void PDFStatementWorkbenchModel::cancel() {}
void PDFStatementWorkbenchModel::setSelectedEntryId(std::optional<QString>) {}
void PDFStatementWorkbenchModel::setShowFlaggedOnly(bool) {}
void PDFStatementWorkbenchModel::setSelectedAccountId(std::optional<QString>) {}
void PDFStatementWorkbenchModel::setAccountStyle(ledra::StatementAccountStyle) {}
void PDFStatementWorkbenchModel::setHasRunningBalanceCol(bool) {}
void PDFStatementWorkbenchModel::setSelectedProfileId(std::optional<QString>) {}
void PDFStatementWorkbenchModel::setProfileNameToSave(const QString&) {}
void PDFStatementWorkbenchModel::setShowingSaveProfilePopover(bool) {}
void PDFStatementWorkbenchModel::setCurrentPageIndex(int) {}
void PDFStatementWorkbenchModel::setArchivePDFInVault(bool) {}
void PDFStatementWorkbenchModel::setShowingRawTextSheet(bool) {}
std::vector<ledra::Account> PDFStatementWorkbenchModel::openAccounts() const { return {}; }
std::optional<ledra::Account> PDFStatementWorkbenchModel::selectedAccount() const { return {}; }
std::optional<int> PDFStatementWorkbenchModel::selectedEntryIndex() const { return {}; }
const BatchStatementEntry* PDFStatementWorkbenchModel::activeEntry() const { return nullptr; }
const BatchStatementEntry* PDFStatementWorkbenchModel::entry(const QString&) const { return nullptr; }
std::vector<BatchStatementEntry> PDFStatementWorkbenchModel::displayedBatchEntries() const { return {}; }
int PDFStatementWorkbenchModel::totalIncludedStatements() const { return 0; }
int PDFStatementWorkbenchModel::totalIncludedTransactions() const { return 0; }
int PDFStatementWorkbenchModel::balancedStatementCount() const { return 0; }
int PDFStatementWorkbenchModel::flaggedStatementCount() const { return 0; }
bool PDFStatementWorkbenchModel::isCreditCardStyle() const { return false; }
bool PDFStatementWorkbenchModel::isActiveEntry(const QString&) const { return false; }
PDFStatementWorkbenchModel::SidebarStatus PDFStatementWorkbenchModel::sidebarStatus(const BatchStatementEntry&) const {
    return {};
}
std::optional<PDFStatementWorkbenchModel::BalanceBar> PDFStatementWorkbenchModel::balanceBar(const QString&) const {
    return {};
}
std::optional<ledra::ExtractedStatementRow> PDFStatementWorkbenchModel::row(const QString&, const QString&) const {
    return {};
}
QString PDFStatementWorkbenchModel::stageButtonTitle() const { return {}; }
bool PDFStatementWorkbenchModel::canStage() const { return false; }
QString PDFStatementWorkbenchModel::archiveOptionLabel() const { return {}; }
QString PDFStatementWorkbenchModel::extractionProgressText() const { return {}; }
std::optional<QString> PDFStatementWorkbenchModel::statementCountBadgeText() const { return {}; }
std::optional<QString> PDFStatementWorkbenchModel::ocrBadgeText() const { return {}; }
QString PDFStatementWorkbenchModel::headerSubtitle() const { return {}; }
QString PDFStatementWorkbenchModel::balancedCountText() const { return {}; }
std::optional<QString> PDFStatementWorkbenchModel::flaggedCountText() const { return {}; }
QString PDFStatementWorkbenchModel::totalTransactionsText() const { return {}; }
QString PDFStatementWorkbenchModel::rowCountText(int) { return {}; }
QString PDFStatementWorkbenchModel::accountMenuLabel(const ledra::Account&) { return {}; }
QString PDFStatementWorkbenchModel::pageButtonText(const ledra::ExtractedStatementRow&) { return {}; }
QString PDFStatementWorkbenchModel::pageButtonHelp(const ledra::ExtractedStatementRow&) { return {}; }
QString PDFStatementWorkbenchModel::rawTextSheetTitle() const { return {}; }
QString PDFStatementWorkbenchModel::rawText() const { return {}; }
std::optional<QUrl> PDFStatementWorkbenchModel::activeFileURL() const { return {}; }
bool PDFStatementWorkbenchModel::activeEntryIsPDF() const { return false; }
bool PDFStatementWorkbenchModel::isPDFFile(const QUrl&) { return false; }
void PDFStatementWorkbenchModel::loadPreviewForSelectedEntry() {}
void PDFStatementWorkbenchModel::setActiveDocumentPageCount(int) {}
void PDFStatementWorkbenchModel::goToPreviousPage() {}
void PDFStatementWorkbenchModel::goToNextPage() {}
QString PDFStatementWorkbenchModel::pageLabel() const { return {}; }
void PDFStatementWorkbenchModel::requestZoom(int) {}
void PDFStatementWorkbenchModel::loadDocuments(const std::vector<QUrl>&) {}
void PDFStatementWorkbenchModel::cancelExtraction() {}
void PDFStatementWorkbenchModel::detectAccountAndParseAll() {}
void PDFStatementWorkbenchModel::reparseAllEntries() {}
void PDFStatementWorkbenchModel::applyProfile(const ledra::PDFStatementProfile&) {}
void PDFStatementWorkbenchModel::setEntryIncluded(const QString&, bool) {}
void PDFStatementWorkbenchModel::setOpeningBalanceText(const QString&, const QString&) {}
void PDFStatementWorkbenchModel::setEndingBalanceText(const QString&, const QString&) {}
void PDFStatementWorkbenchModel::flipEntrySigns(const QString&) {}
void PDFStatementWorkbenchModel::addBlankRow(const QString&) {}
void PDFStatementWorkbenchModel::setAllRowsIncluded(const QString&, bool) {}
void PDFStatementWorkbenchModel::setRowIncluded(const QString&, const QString&, bool) {}
void PDFStatementWorkbenchModel::setRowPayee(const QString&, const QString&, const QString&) {}
bool PDFStatementWorkbenchModel::setRowAmountText(const QString&, const QString&, const QString&) { return false; }
std::optional<ledra::LocalDate> PDFStatementWorkbenchModel::parseRowDate(const QString&) { return {}; }
bool PDFStatementWorkbenchModel::commitRowDateText(const QString&, const QString&, const QString&) { return false; }
void PDFStatementWorkbenchModel::flipRowSign(const QString&, const QString&) {}
void PDFStatementWorkbenchModel::removeRow(const QString&, const QString&) {}
void PDFStatementWorkbenchModel::jumpToRowPage(const QString&, const QString&) {}
void PDFStatementWorkbenchModel::stageAllIncludedStatements() {}
void PDFStatementWorkbenchModel::beginSaveProfile() {}
bool PDFStatementWorkbenchModel::canSaveProfile() const { return false; }
std::optional<ConfirmationRequest> PDFStatementWorkbenchModel::profileReplaceConfirmation() const { return {}; }
bool PDFStatementWorkbenchModel::saveProfile(bool) { return false; }
void PDFStatementWorkbenchModel::deleteProfile(const QString&) {}
void PDFStatementWorkbenchModel::reloadProfiles() {}
int PDFStatementWorkbenchModel::compareFileNames(const QString& a, const QString& b) { return a.compare(b); }
ledra::StatementAccountStyle PDFStatementWorkbenchModel::impliedStyle(ledra::AccountType) {
    return ledra::StatementAccountStyle::checkingOrSavings;
}

void PrintTo(const PDFStatementWorkbenchModel::SidebarStatus&, std::ostream*) {}
void PrintTo(const PDFStatementWorkbenchModel::BalanceBar&, std::ostream*) {}

} // namespace quillfen
