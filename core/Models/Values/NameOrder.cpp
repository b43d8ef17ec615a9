/*
 * Orders names with an ICU collator that the constructor opens once and every less() call reuses;
 * if none could be opened, less() falls back to Qt's case-insensitive comparison.
 */
#include "Models/Values/NameOrder.h"

#include "Models/Values/LocaleFormat.h"

#include <unicode/ucol.h>

namespace ledra {

void NameOrder::Closer::operator()(UCollator* collator) const { ucol_close(collator); }

NameOrder::NameOrder() {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = LocaleFormat::userLocaleName().toUtf8();
    m_collator.reset(ucol_open(locale.constData(), &status));
    if (U_FAILURE(status)) {
        // ICU calls do nothing while `status` holds a failure, so it must be cleared before the
        // second attempt.
        status = U_ZERO_ERROR;
        m_collator.reset(ucol_open("", &status));
    }
    if (U_FAILURE(status))
        m_collator.reset();
    if (m_collator)
        ucol_setStrength(m_collator.get(), UCOL_SECONDARY);
}

NameOrder::~NameOrder() = default;

bool NameOrder::less(const QString& a, const QString& b) const {
    if (!m_collator)
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    // Lengths are passed explicitly, so ICU needs no terminator.
    return ucol_strcoll(m_collator.get(), reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                        reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size())) == UCOL_LESS;
}

} // namespace ledra
