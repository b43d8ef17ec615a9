#pragma once

#include "Models/Bills/ScheduledOccurrence.h"

#include "Views/Common/SheetFrame.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;

// Acts on one pending occurrence of a recurring series: `enter` books it into the register now,
// `modifySingle` moves this one occurrence to another date, amount or memo. The occurrence keeps
// its direction whatever sign is typed. On success onComplete gets the one-line result and the
// sheet closes; a failure is one red line in the sheet, which stays open.
class OccurrenceActionSheet : public SheetFrame {
    Q_OBJECT

public:
    enum class Mode { enter, modifySingle };
    using CompleteHandler = std::function<void(const QString& message)>;

    OccurrenceActionSheet(AppState& state, ledra::LedraVault& vault, ledra::ScheduledOccurrence occurrence, Mode mode,
                          CompleteHandler onComplete, QWidget* parent = nullptr);

    void submit();

private:
    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::ScheduledOccurrence m_occurrence;
    Mode m_mode;
    CompleteHandler m_onComplete;

    DateField* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_memo = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
