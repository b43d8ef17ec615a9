#pragma once

#include "App/FeatureState.h"

#include <QHash>
#include <QString>

namespace quillfen {

// The review queue's live counts: how many imported statement lines wait for review in each
// account. They feed the sidebar badges, the register's banner and Statements to Read.
class ImportQueueState : public FeatureState {
    Q_OBJECT
    Q_PROPERTY(QHash<QString, qint64> pendingImportCountsByAccount READ pendingImportCountsByAccount NOTIFY
                   pendingImportCountsByAccountChanged)

public:
    using FeatureState::FeatureState;

    // Pending review-queue items per account id; accounts without any are absent.
    [[nodiscard]] const QHash<QString, qint64>& pendingImportCountsByAccount() const { return m_pendingCounts; }

Q_SIGNALS:
    void pendingImportCountsByAccountChanged();

protected:
    void observe(ledra::LedraVault& vault) override;
    void clear() override;

private:
    void setPendingCounts(const QHash<QString, qint64>& counts);

    QHash<QString, qint64> m_pendingCounts;
};

} // namespace quillfen
