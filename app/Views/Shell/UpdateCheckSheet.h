#pragma once

#include "Views/Common/SheetFrame.h"
#include <QSize>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace quillfen {

class AppState;
class UpdateCheckViewModel;

// The progress and the result of the update check, following AppState as it changes: a check
// running, the running version current (with a newer tax-table supplement when there is one), a
// newer version with its notes and checksum, or why the check failed. Everything the manifest
// says is shown as plain text. Needs no vault.
class UpdateCheckSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{480, 340};

    explicit UpdateCheckSheet(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] UpdateCheckViewModel* viewModel() const { return m_viewModel; }

private:
    void rebuild();
    [[nodiscard]] QWidget* buildBody();
    void buildFooter();

    UpdateCheckViewModel* m_viewModel = nullptr;
    QLabel* m_headerIcon = nullptr;
    QLabel* m_headerTitle = nullptr;
    QVBoxLayout* m_bodySlot = nullptr;
    QWidget* m_body = nullptr;
    QHBoxLayout* m_footer = nullptr;
};

} // namespace quillfen
