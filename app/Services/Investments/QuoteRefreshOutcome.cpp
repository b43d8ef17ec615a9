/*
 * Words the result of a quote refresh as one toast, built from the two counts and the slow
 * symbols. errorMessage plays no part in the text.
 */
#include "Services/Investments/QuoteRefreshOutcome.h"

#include <QStringList>

namespace quillfen {

QString QuoteRefreshOutcome::toastText() const {
    QString text;
    if (updatedSymbols <= 0) {
        text = QStringLiteral("Could not download online quotes (check internet connection or ticker symbols)");
    } else {
        text = QStringLiteral("Updated quotes for ") + QString::number(updatedSymbols) +
               (updatedSymbols == 1 ? QStringLiteral(" symbol") : QStringLiteral(" symbols"));
        if (failedSymbols > 0)
            text += QStringLiteral(" (") + QString::number(failedSymbols) + QStringLiteral(" failed)");
    }
    // Follows either sentence: 2 updated, 1 failed and VTI slow give "Updated quotes for 2 symbols
    // (1 failed). No answer in time for VTI."
    if (!slowSymbols.empty()) {
        QStringList symbols(slowSymbols.begin(), slowSymbols.end());
        text += QStringLiteral(". No answer in time for ") + symbols.join(QStringLiteral(", ")) + u'.';
    }
    return text;
}

} // namespace quillfen
