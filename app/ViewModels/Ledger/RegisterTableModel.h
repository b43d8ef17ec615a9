#pragma once

#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFigureRange.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

class RegisterViewModel;

// The register's rows for a table view: one row per row of the view model, in its order, read from
// it as the view draws them. Cells are formatted text; RawValueRole gives the value to sort or
// compute with. The model holds no widgets and no rows of its own, so a register of tens of
// thousands of lines scrolls like a short one.
class RegisterTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { date, ref, payeeMemo, category, cleared, payment, deposit, balance, ColumnCount };
    static constexpr int RawValueRole = Qt::UserRole + 1;
    // The row's transaction id.
    static constexpr int IdRole = Qt::UserRole + 2;
    // What the row's markers and badges are drawn from; any column answers them.
    // The payee as shown: "Untitled" for an empty one.
    static constexpr int PayeeRole = Qt::UserRole + 3;
    // The memo; empty when there is none.
    static constexpr int MemoRole = Qt::UserRole + 4;
    // True when the transaction has at least one attached document (the paperclip).
    static constexpr int HasAttachmentRole = Qt::UserRole + 5;
    // The "Reimbursable" badge's help text when the transaction or one of its splits is
    // reimbursable; no value otherwise.
    static constexpr int ReimbursableRole = Qt::UserRole + 6;
    static constexpr int IsVoidRole = Qt::UserRole + 7;
    // A KindMarker, as int.
    static constexpr int KindMarkerRole = Qt::UserRole + 8;
    // The tag's label; no value when the line has none (an empty label is still shown, as a line).
    static constexpr int ClassificationRole = Qt::UserRole + 9;
    // The TransactionStatus, as int.
    static constexpr int StatusRole = Qt::UserRole + 10;

    // The sign before the category: a transfer, else a split, else nothing.
    enum class KindMarker { none, transfer, split };

    RegisterTableModel(RegisterViewModel& viewModel, QString currencyCode, QObject* parent = nullptr);

    void setCurrencyCode(const QString& currencyCode);
    // The transactions that have an attachment, as the central state observes them.
    void setAttachedTransactionIds(const QSet<QString>& ids);
    // Why the status badge cannot be pressed (a read-only vault), said after the status in its tool
    // tip; none when it can.
    void setStatusBadgeNote(std::optional<QString> note) { m_statusBadgeNote = std::move(note); }
    [[nodiscard]] const ledra::RegisterEntry* entryAt(int row) const;
    // The view's rows are all new: it drops what it holds and asks again for the rows in view.
    void reload();
    // The texts a money column shows at its widest for an account whose figures lie in `range`,
    // as its cells show them: digits are of one width, so the figure with the most of them (and
    // its sign) is the widest of all. None for the other columns, and for a column no line fills.
    [[nodiscard]] QStringList widestFigureTexts(Column column, const ledra::RegisterFigureRange& range) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    [[nodiscard]] static QString statusLetter(ledra::TransactionStatus status);
    // Flagged on the transaction itself or on any of its splits.
    [[nodiscard]] static bool isReimbursable(const ledra::RegisterEntry& entry);

private:
    RegisterViewModel& m_viewModel;
    QString m_currencyCode;
    QSet<QString> m_attachedTransactionIds;
    std::optional<QString> m_statusBadgeNote;
};

} // namespace quillfen
