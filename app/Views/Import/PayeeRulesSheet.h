#pragma once

#include "Views/Common/SheetFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class PayeeRuleListModel;
class PayeeRulesViewModel;

// The payee clean-up rules of the open vault: the list with a delete button per rule, the form
// that adds one, and the button that runs the rules over the pending review queue again. Shows
// what its PayeeRulesViewModel says; reads the rules when it opens.
class PayeeRulesSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{680, 520};

    PayeeRulesSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    [[nodiscard]] PayeeRulesViewModel& viewModel() const { return *m_viewModel; }

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    QWidget* makeFooter();
    void fillCategoryPicker();
    void updateForm();

    AppState& m_state;
    PayeeRulesViewModel* m_viewModel = nullptr;
    PayeeRuleListModel* m_model = nullptr;

    QTableView* m_list = nullptr;
    QComboBox* m_modePicker = nullptr;
    QLineEdit* m_patternField = nullptr;
    QLineEdit* m_replacementField = nullptr;
    QComboBox* m_categoryPicker = nullptr;
    QPushButton* m_addButton = nullptr;
    QLabel* m_validationMessage = nullptr;
};

} // namespace quillfen
