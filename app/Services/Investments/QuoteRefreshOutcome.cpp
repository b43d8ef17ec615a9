#include "Services/Investments/QuoteRefreshOutcome.h"

namespace quillfen {

QString QuoteRefreshOutcome::toastText() const {
    if (updatedSymbols <= 0)
        return QStringLiteral("Could not download online quotes (check internet connection or ticker symbols)");
    QString text = QStringLiteral("Updated quotes for ") + QString::number(updatedSymbols) +
                   (updatedSymbols == 1 ? QStringLiteral(" symbol") : QStringLiteral(" symbols"));
    if (failedSymbols > 0)
        text += QStringLiteral(" (") + QString::number(failedSymbols) + QStringLiteral(" failed)");
    return text;
}

} // namespace quillfen
