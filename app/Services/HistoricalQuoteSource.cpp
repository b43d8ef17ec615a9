#include "Services/HistoricalQuoteSource.h"

#include <QTimer>

namespace quillfen {

namespace {

class UnavailableQuoteSource final : public HistoricalQuoteSource {
public:
    void fetchHistory(const QString&, const QString&, QObject* context, std::function<void(Outcome)> done) override {
        // Answered later, as a real fetch would be, and not at all once the context is gone.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(QStringLiteral("Downloading price history is not available in this version yet."));
        });
    }
};

} // namespace

std::shared_ptr<HistoricalQuoteSource> makeUnavailableQuoteSource() {
    return std::make_shared<UnavailableQuoteSource>();
}

} // namespace quillfen
