/*
 * Lets the user pick or drop statement files, shows how they are read and stages the result for
 * review. The view model holds the state and does the reading; the sheet's controls write to it,
 * and its change signals all lead to refresh(), which fills the widgets anew. While refresh()
 * runs, m_filling is set, so that the controls' own signals are not taken for the user's input.
 * The build methods create each widget once, and the refresh methods set texts, choices and
 * visibility. PDF and photo files leave by the pdfStatementsChosen signal for whoever opens the
 * workbench.
 */
#include "Views/Import/ImportStatementSheet.h"

#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Views/Common/ConfirmationPrompt.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace quillfen {

namespace {

// The width in pixels at which the folder path is cut in the middle; its tool tip holds the whole
// path.
constexpr int kFolderTextWidth = 420;
// The labels before the source box's pickers.
constexpr int kSourceLabelWidth = 110;
const QColor kPositiveColor(0x2e, 0x9d, 0x4f);
const QColor kSplitsColor(0x8e, 0x44, 0xad);
const QColor kWarningColor(0xd3, 0x54, 0x00);

// Changes one role in a copy of the label's palette, so its other colours and its font stay as
// they are.
void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A base of 10 points with a factor of 0.85 gives 8.5 points. The base needs a size in points, as
// pointSizeF() is -1 for a font set in pixels. The weight is replaced too: without a third
// argument a bold base comes back normal.
QFont scaledFont(const QFont& base, double factor, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// Keeps the entries that are existing local files. Web links, folders and paths that are gone are
// left out, and missing mime data gives an empty list, so callers need to test only for emptiness.
QList<QUrl> droppedFiles(const QMimeData* mime) {
    QList<QUrl> files;
    if (!mime)
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files.append(url);
    return files;
}

// Runs the file panel in a nested event loop and returns when it closes. Cancelling gives an empty
// list. It is the sheet's chooser from the start, called by chooseFile().
QList<QUrl> chooseWithPanel(QWidget* parent) {
    QFileDialog panel(parent, QStringLiteral("Select Bank Statements \u2014 PDF, OFX, QFX, QIF, CSV, or Photo"));
    panel.setFileMode(QFileDialog::ExistingFiles);
    // Any ordinary file may be chosen: a bank's export with an unusual extension is read by its content.
    panel.setNameFilters({QStringLiteral("Statements and Photos (*.pdf *.png *.jpg *.jpeg *.heic *.tiff *.csv *.tsv "
                                         "*.txt *.xml *.ofx *.qfx *.qif)"),
                          QStringLiteral("All Files (*)")});
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedUrls();
}

// Rebuilt only when the items differ, so a redraw never disturbs a menu the user is in.
void fillPicker(QComboBox* picker, const QList<std::pair<QString, QVariant>>& items) {
    bool same = picker->count() == items.size();
    // The flag is part of the condition, so the comparison ends at the first difference. Both text
    // and data must match, since two accounts may share a label but not an id.
    for (int i = 0; same && i < items.size(); ++i)
        same = picker->itemText(i) == items[i].first && picker->itemData(i) == items[i].second;
    if (same)
        return;
    // Clearing and adding move the current index, and the picker emits for it. Callers therefore
    // run under m_filling and set the right index afterwards.
    picker->clear();
    for (const auto& [text, data] : items)
        picker->addItem(text, data);
}

// "None" is added without data, and that absence is what stands for "no column" in indexOfColumn()
// and in the picker's handler. A column that must be mapped has no such entry.
void fillOptionalColumns(QComboBox* picker, const std::vector<ImportStatementViewModel::ColumnHeader>& headers,
                         bool optional) {
    picker->clear();
    if (optional)
        picker->addItem(QStringLiteral("None"));
    for (const auto& header : headers)
        picker->addItem(header.title, QVariant::fromValue<qint64>(header.index));
}

// Turns a file column into the picker's own row. With "None" in front and columns 0, 1 and 2 after
// it, column 2 is found at row 3. No column finds the entry without data. Where nothing fits, the
// result is -1, which leaves the picker with no item shown.
int indexOfColumn(QComboBox* picker, std::optional<std::int64_t> column) {
    if (!column)
        return picker->findData(QVariant());
    for (int i = 0; i < picker->count(); ++i) {
        const QVariant data = picker->itemData(i);
        // The validity test comes first, because "None" would convert to 0 and pass for the first
        // column.
        if (data.isValid() && data.toLongLong() == *column)
            return i;
    }
    return -1;
}

// A grid cell of the mapping: a label and, right of it, the control it names, which takes the
// label as its accessible name. A control without stretch keeps its own width.
QWidget* labelledCell(const QString& label, QWidget* control, const QString& objectName, int stretch) {
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label must stay a direct child of the cell: buildMappingBox() looks for it there when it
    // lines up the columns.
    layout->addWidget(makePlainLabel(label, QString(), cell));
    control->setObjectName(objectName);
    control->setAccessibleName(label);
    layout->addWidget(control, stretch);
    // Takes up the spare width in place of the control, which keeps both at the left.
    if (stretch == 0)
        layout->addStretch(1);
    return cell;
}

} // namespace

// Builds the whole layout first, then connects the view model and fills the widgets. The order
// matters, since refresh() uses the members set by each build method without testing them for
// null. The view model is a child of the sheet and goes with it.
ImportStatementSheet::ImportStatementSheet(AppState& state, ledra::LedraVault& vault,
                                           std::optional<QString> preselectedAccountId, QWidget* parent,
                                           BackgroundTasks::Executor executor)
    : SheetFrame(parent), m_viewModel(new ImportStatementViewModel(state, vault, std::move(preselectedAccountId),
                                                                std::move(executor), this)),
      m_chooser(chooseWithPanel) {
    setObjectName(QStringLiteral("importStatementSheet"));
    setWindowTitle(QStringLiteral("Import Bank Statement"));
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(*layout);
    layout->addWidget(makeDivider(this));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("contentScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    // Kept so that refresh() can disable all the controls between header and footer in one step
    // while staging runs.
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 12);
    // Close enough that a file's source, its mapping with its notes and the whole preview share one
    // common window.
    column->setSpacing(8);
    column->addWidget(buildSourceBox());
    column->addWidget(buildMappingBox());

    m_busyRow = new QWidget;
    m_busyRow->setObjectName(QStringLiteral("busyRow"));
    {
        auto* row = new QHBoxLayout(m_busyRow);
        row->setContentsMargins(0, 0, 0, 0);
        m_busyIndicator = new QProgressBar;
        m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
        // The readers report no progress of their own; the bar shows that work is under way.
        m_busyIndicator->setRange(0, 0);
        m_busyIndicator->setMaximumWidth(160);
        row->addWidget(m_busyIndicator);
        m_busyLabel = makeCaption(QString(), QStringLiteral("busyLabel"), m_busyRow);
        row->addWidget(m_busyLabel);
        row->addStretch();
    }
    column->addWidget(m_busyRow);
    column->addWidget(buildPreviewBox());

    m_errorLabel = makeErrorLine(QStringLiteral("errorLabel"), nullptr);
    column->addWidget(m_errorLabel);
    column->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    layout->addWidget(makeDivider(this));
    buildFooter(*layout);
    // A file's mapping and its whole preview show at once where the window leaves room for them.
    fitHeightToForm(this, scroll, kSize.width(), [] { return kSize.height(); });

    ImportStatementViewModel& vm = *m_viewModel;
    // Given to the view model before appear(), so that a question it has can be put to the user
    // from the start.
    vm.setConfirmation([this](const ConfirmationRequest& request) { return confirmInMessageBox(this, request); });
    // The signals share one slot that reads the complete state, so no signal needs to say what
    // changed and their order does not matter.
    for (auto signal : {&ImportStatementViewModel::selectedAccountIdChanged, &ImportStatementViewModel::accountsChanged,
                        &ImportStatementViewModel::fileChanged, &ImportStatementViewModel::mappingChanged,
                        &ImportStatementViewModel::templatesChanged,
                        &ImportStatementViewModel::templateNameToSaveChanged, &ImportStatementViewModel::previewChanged,
                        &ImportStatementViewModel::errorMessageChanged, &ImportStatementViewModel::busyChanged})
        connect(&vm, signal, this, &ImportStatementSheet::refresh);
    connect(&vm, &ImportStatementViewModel::pdfWorkbenchRequested, this, &ImportStatementSheet::openWorkbench);
    connect(&vm, &ImportStatementViewModel::staged, this, &QDialog::accept);
    // The vault goes: nothing here may touch it any more, a staging under way included.
    connect(&state, &AppState::vaultAboutToChange, this, [this] { QDialog::done(QDialog::Rejected); });

    vm.appear();
    // Fills the widgets once in any case, whether or not appear() caused a change signal.
    refresh();
}

// The title, the supported formats and, at the right, the badge for the recognised format. The
// badge is created empty; refreshSource() gives it its text and hides it when there is no format
// to name.
void ImportStatementSheet::buildHeader(QVBoxLayout& layout) {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = makePlainLabel(QStringLiteral("Import Bank Statement"), QStringLiteral("titleLabel"), this);
    title->setFont(scaledFont(title->font(), 1.4, QFont::DemiBold));
    titles->addWidget(title);
    titles->addWidget(makeCaption(QStringLiteral("Supports OFX 1.x/2.x, QFX, QIF (including Money Sunset), CSV, and "
                                                 "PDF / Scanned Statements"),
                                  QStringLiteral("subtitleLabel"), this));
    header->addLayout(titles);
    header->addStretch();
    m_formatBadge = makePlainLabel(QString(), QStringLiteral("formatBadge"), this);
    const QColor accent = palette().color(QPalette::Highlight);
    // The highlight colour serves twice: in full for the text and with an alpha of 38 out of 255,
    // about 15 %, for the background. The placeholders are filled in order, so the name must come
    // before red, green and blue.
    m_formatBadge->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: rgba(%2, %3, %4, 38); "
                                                "border-radius: 10px; padding: 4px 10px; font-weight: bold; }")
                                     .arg(accent.name())
                                     .arg(accent.red())
                                     .arg(accent.green())
                                     .arg(accent.blue()));
    m_formatBadge->setFont(scaledFont(m_formatBadge->font(), 0.85, QFont::Bold));
    header->addWidget(m_formatBadge, 0, Qt::AlignVCenter);
    layout.addLayout(header);
}

// Creates the rows for the file, its target account or accounts, and the way its text is read.
// Which of them show depends on the file and is decided in refreshSource(), so nothing here reads
// the view model's state.
QGroupBox* ImportStatementSheet::buildSourceBox() {
    auto* box = new QGroupBox(QStringLiteral("Statement Source"));
    box->setObjectName(QStringLiteral("sourceBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);

    auto* fileRow = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_fileNameLabel = makePlainLabel(QString(), QStringLiteral("fileNameLabel"), box);
    m_fileNameLabel->setFont(scaledFont(m_fileNameLabel->font(), 1.0, QFont::Medium));
    names->addWidget(m_fileNameLabel);
    m_folderLabel = makeCaption(QString(), QStringLiteral("folderLabel"), box);
    names->addWidget(m_folderLabel);
    fileRow->addLayout(names);
    fileRow->addStretch();
    m_workbenchButton = new QPushButton(QStringLiteral("PDF / Scan Workbench\u2026"), box);
    m_workbenchButton->setObjectName(QStringLiteral("pdfWorkbenchButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would take Enter from the import button.
    m_workbenchButton->setAutoDefault(false);
    connect(m_workbenchButton, &QPushButton::clicked, m_viewModel, &ImportStatementViewModel::openPDFWorkbench);
    fileRow->addWidget(m_workbenchButton);
    m_chooseFileButton = new QPushButton(QStringLiteral("Choose File\u2026"), box);
    m_chooseFileButton->setObjectName(QStringLiteral("chooseFileButton"));
    m_chooseFileButton->setAutoDefault(false);
    connect(m_chooseFileButton, &QPushButton::clicked, this, &ImportStatementSheet::chooseFile);
    fileRow->addWidget(m_chooseFileButton);
    column->addLayout(fileRow);
    column->addWidget(makeDivider(box));

    m_accountRow = new QWidget(box);
    auto* accountRow = new QHBoxLayout(m_accountRow);
    accountRow->setContentsMargins(0, 0, 0, 0);
    QLabel* accountLabel = makePlainLabel(QStringLiteral("Target Account"), QString(), box);
    accountLabel->setFixedWidth(kSourceLabelWidth);
    accountRow->addWidget(accountLabel);
    m_accountPicker = new QComboBox(box);
    makeSearchable(m_accountPicker);
    m_accountPicker->setObjectName(QStringLiteral("accountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Target Account"));
    m_accountPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // This test recurs in the handlers below. m_filling marks a change made by refresh(), and an
    // index of -1 means that the picker shows no item; neither is a choice by the user.
    connect(m_accountPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        // "Select Account…" carries no data, so picking it clears the target account instead of
        // setting an empty id.
        const QVariant id = m_accountPicker->itemData(index);
        m_viewModel->setSelectedAccountId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    accountRow->addWidget(m_accountPicker);
    column->addWidget(m_accountRow);

    // Stays empty here. refreshFileAccounts() adds a title and one row for each account found in
    // the file.
    m_fileAccountsBox = new QWidget(box);
    m_fileAccountsBox->setObjectName(QStringLiteral("fileAccountsBox"));
    auto* fileAccounts = new QVBoxLayout(m_fileAccountsBox);
    fileAccounts->setContentsMargins(0, 0, 0, 0);
    fileAccounts->setSpacing(6);
    column->addWidget(m_fileAccountsBox);

    m_accountNoticeLabel = makeCaption(QString(), QStringLiteral("accountNoticeLabel"), box);
    m_accountNoticeLabel->setWordWrap(true);
    column->addWidget(m_accountNoticeLabel);

    // How the text of the file is read: its encoding, and for QIF the order of day and month.
    m_readingRow = new QWidget(box);
    auto* reading = new QHBoxLayout(m_readingRow);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->setSpacing(12);
    m_encodingCell = new QWidget(m_readingRow);
    {
        auto* cell = new QHBoxLayout(m_encodingCell);
        cell->setContentsMargins(0, 0, 0, 0);
        // Under the target account's label, so that both pickers start on one line.
        QLabel* encodingLabel = makePlainLabel(QStringLiteral("Encoding"), QString(), m_encodingCell);
        encodingLabel->setFixedWidth(kSourceLabelWidth);
        cell->addWidget(encodingLabel);
        m_encodingPicker = new QComboBox(m_encodingCell);
        m_encodingPicker->setObjectName(QStringLiteral("encodingPicker"));
        m_encodingPicker->setAccessibleName(QStringLiteral("Encoding"));
        cell->addWidget(m_encodingPicker);
        connect(m_encodingPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_filling || index < 0)
                return;
            // The item's text can be passed on directly, since refreshSource() uses the encoding's
            // name as both text and data.
            m_viewModel->setEncoding(m_encodingPicker->itemText(index));
        });
    }
    reading->addWidget(m_encodingCell);
    m_dateOrderCell = new QWidget(m_readingRow);
    {
        using Order = ledra::QIFParser::DateOrder;
        auto* cell = new QHBoxLayout(m_dateOrderCell);
        cell->setContentsMargins(0, 0, 0, 0);
        cell->addWidget(makePlainLabel(QStringLiteral("Date Order"), QString(), m_dateOrderCell));
        m_dateOrderPicker = new QComboBox(m_dateOrderCell);
        m_dateOrderPicker->setObjectName(QStringLiteral("dateOrderPicker"));
        m_dateOrderPicker->setAccessibleName(QStringLiteral("Date Order"));
        // The two entries never change, so they are added once here. The order is stored as an
        // int, which refreshSource() searches for with findData() and the handler below casts
        // back.
        for (const Order order : {Order::monthFirst, Order::dayFirst})
            m_dateOrderPicker->addItem(ImportStatementViewModel::dateOrderLabel(order), static_cast<int>(order));
        cell->addWidget(m_dateOrderPicker);
        connect(m_dateOrderPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_filling || index < 0)
                return;
            m_viewModel->setQIFDateOrder(static_cast<Order>(m_dateOrderPicker->itemData(index).toInt()));
        });
    }
    reading->addWidget(m_dateOrderCell);
    reading->addStretch();
    column->addWidget(m_readingRow);
    return box;
}

// Creates one picker of the mapping, places it with its label in the grid and records it in
// m_columnPickers. refreshMapping() goes through that list to fill, select and show the pickers,
// so a new field needs a call here and no further code for its choices. The picker is still empty
// when this returns.
QComboBox* ImportStatementSheet::addColumnPicker(QGridLayout& grid, int row, int column, const char* objectName,
                                                 const QString& label, ImportStatementViewModel::ColumnField field,
                                                 bool optional) {
    auto* picker = new QComboBox;
    picker->setMinimumWidth(170);
    QWidget* cell = labelledCell(label, picker, QString::fromLatin1(objectName), 1);
    grid.addWidget(cell, row, column);
    // The field is captured by value, which lets the one handler serve every column picker.
    connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, field](int index) {
        if (m_filling || index < 0)
            return;
        const QVariant data = picker->itemData(index);
        // An entry without data is "None" and unmaps the field. Testing toLongLong() instead would
        // not do, as column 0 is a real column.
        m_viewModel->setColumn(field, data.isValid() ? std::optional<std::int64_t>(data.toLongLong()) : std::nullopt);
    });
    // The cell is recorded along with the picker so that hiding it takes the label away too.
    m_columnPickers.push_back({picker, cell, field, optional});
    return picker;
}

// Builds the CSV settings: the options row, the grid of columns, the notes and the row for saving
// a template. The choices for delimiter and date format are fixed and added here; those for
// columns and templates follow the file and the store and are added in refreshMapping().
QGroupBox* ImportStatementSheet::buildMappingBox() {
    using Field = ImportStatementViewModel::ColumnField;
    m_mappingBox = new QGroupBox(QStringLiteral("CSV Column Mapping"));
    m_mappingBox->setObjectName(QStringLiteral("csvMappingBox"));
    auto* column = new QVBoxLayout(m_mappingBox);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->setSpacing(12);
    m_templateRow = new QWidget(m_mappingBox);
    {
        auto* row = new QHBoxLayout(m_templateRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(makePlainLabel(QStringLiteral("Template"), QString(), m_templateRow));
        m_templatePicker = new QComboBox(m_templateRow);
        m_templatePicker->setObjectName(QStringLiteral("templatePicker"));
        m_templatePicker->setAccessibleName(QStringLiteral("Template"));
        m_templatePicker->setFixedWidth(220);
        row->addWidget(m_templatePicker);
    }
    connect(m_templatePicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        // "Auto-Detected" is the entry without data and is passed on as no saved template.
        const QVariant id = m_templatePicker->itemData(index);
        m_viewModel->selectSavedTemplate(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    optionsRow->addWidget(m_templateRow);
    m_headerRowCheck = new QCheckBox(QStringLiteral("First row is header"), m_mappingBox);
    m_headerRowCheck->setObjectName(QStringLiteral("headerRowCheck"));
    // toggled is also emitted when refresh() sets the box, hence the test of m_filling.
    connect(m_headerRowCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_viewModel->setHasHeaderRow(on);
    });
    optionsRow->addWidget(m_headerRowCheck);
    m_invertAmountsCheck = new QCheckBox(QStringLiteral("Invert amounts"), m_mappingBox);
    m_invertAmountsCheck->setObjectName(QStringLiteral("invertAmountsCheck"));
    m_invertAmountsCheck->setToolTip(
        QStringLiteral("Enable for credit card CSVs where purchases appear as positive numbers"));
    connect(m_invertAmountsCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_viewModel->setNegateAmounts(on);
    });
    optionsRow->addWidget(m_invertAmountsCheck);
    optionsRow->addWidget(makePlainLabel(QStringLiteral("Delimiter"), QString(), m_mappingBox));
    m_delimiterPicker = new QComboBox(m_mappingBox);
    m_delimiterPicker->setObjectName(QStringLiteral("delimiterPicker"));
    m_delimiterPicker->setAccessibleName(QStringLiteral("Delimiter"));
    // The delimiter itself is the item's data, so the label is free to name it in words and the
    // handler reads back the character.
    for (const auto& choice : ImportStatementViewModel::delimiters())
        m_delimiterPicker->addItem(choice.label, choice.delimiter);
    connect(m_delimiterPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        m_viewModel->setDelimiter(m_delimiterPicker->itemData(index).toString());
    });
    optionsRow->addWidget(m_delimiterPicker);
    optionsRow->addStretch();
    column->addLayout(optionsRow);
    // Beside "Invert amounts": a file of nothing but money in is most likely a card's charges, and
    // a card file in its issuer's sign had the box ticked by the sheet.
    m_allPositiveLabel = makeCaption(QString(), QStringLiteral("allPositiveLabel"), m_mappingBox);
    m_allPositiveLabel->setWordWrap(true);
    column->addWidget(m_allPositiveLabel);
    column->addWidget(makeDivider(m_mappingBox));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    addColumnPicker(*grid, 0, 0, "dateColumnPicker", QStringLiteral("Date"), Field::date, false);
    {
        // Filled once with the format keywords as data. refreshMapping() later renames these items
        // by position, so the order given here must be the one dateFormatChoices() uses.
        m_dateFormatPicker = new QComboBox;
        for (const auto& format : ImportStatementViewModel::dateFormats())
            m_dateFormatPicker->addItem(format.label, format.keyword);
        grid->addWidget(labelledCell(QStringLiteral("Date Format"), m_dateFormatPicker,
                                     QStringLiteral("dateFormatPicker"), 1),
                        0, 1);
        connect(m_dateFormatPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_filling || index < 0)
                return;
            m_viewModel->setDateFormat(m_dateFormatPicker->itemData(index).toString());
        });
    }
    addColumnPicker(*grid, 1, 0, "payeeColumnPicker", QStringLiteral("Payee / Desc"), Field::payee, false);
    addColumnPicker(*grid, 1, 1, "memoColumnPicker", QStringLiteral("Memo"), Field::memo, true);
    m_separateDebitCreditCheck = new QCheckBox(QStringLiteral("Separate Debit / Credit columns"));
    m_separateDebitCreditCheck->setObjectName(QStringLiteral("separateDebitCreditCheck"));
    connect(m_separateDebitCreditCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_viewModel->setUseSeparateDebitCredit(on);
    });
    // Sits in the grid without a labelled cell, so the loop that lines up the labels passes over
    // it.
    grid->addWidget(m_separateDebitCreditCheck, 2, 0);
    addColumnPicker(*grid, 2, 1, "categoryColumnPicker", QStringLiteral("Category"), Field::category, true);
    // Both pairs share the fourth row; only one of them shows.
    addColumnPicker(*grid, 3, 0, "debitColumnPicker", QStringLiteral("Debit (Outflow)"), Field::debit, true);
    addColumnPicker(*grid, 3, 1, "creditColumnPicker", QStringLiteral("Credit (Inflow)"), Field::credit, true);
    addColumnPicker(*grid, 3, 0, "amountColumnPicker", QStringLiteral("Amount"), Field::amount, true);
    addColumnPicker(*grid, 3, 1, "numberColumnPicker", QStringLiteral("Check / Ref #"), Field::number, true);
    addColumnPicker(*grid, 4, 0, "signColumnPicker", QStringLiteral("Sign (S/H, DR/CR)"), Field::sign, true);
    // Taken off the amount, whether it is one column or a debit and a credit.
    addColumnPicker(*grid, 5, 0, "feeColumnPicker", QStringLiteral("Fee"), Field::fee, true);
    {
        m_skipRowsSpin = new QSpinBox;
        m_skipRowsSpin->setToolTip(
            QStringLiteral("Lines of account facts (bank, account number, period) above the column titles"));
        // A stretch of 0 keeps the spin box at its own width instead of widening it like the
        // pickers.
        grid->addWidget(labelledCell(QStringLiteral("Rows before header"), m_skipRowsSpin,
                                     QStringLiteral("skipRowsSpin"), 0),
                        4, 1);
        connect(m_skipRowsSpin, &QSpinBox::valueChanged, this, [this](int value) {
            if (!m_filling)
                m_viewModel->setSkipRows(value);
        });
    }
    // The labels of a column share one width, so that its pickers line up under each other.
    std::array<std::vector<QLabel*>, 2> labels;
    std::array<int, 2> widest{};
    // First pass: finds the label in each cell and keeps the greatest width for its grid column.
    // With labels of 40, 90 and 60 pixels in one column, all three get a minimum of 90 below.
    // Cells of both pairs in the fourth row count, so the width holds whichever pair shows.
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, gridColumn = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &gridColumn, &rowSpan, &columnSpan);
        QWidget* cell = grid->itemAt(i)->widget();
        // Only direct children are searched, so a label inside a control is not mistaken for the
        // cell's own.
        auto* label = cell ? cell->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!label || gridColumn > 1)
            continue;
        labels[gridColumn].push_back(label);
        widest[gridColumn] = std::max(widest[gridColumn], label->sizeHint().width());
    }
    // A second pass, because the widest label is known only after all have been measured.
    for (std::size_t c = 0; c < labels.size(); ++c)
        for (QLabel* label : labels[c])
            label->setMinimumWidth(widest[c]);
    column->addLayout(grid);
    m_csvNotesLabel = makeCaption(QString(), QStringLiteral("csvNotesLabel"), m_mappingBox);
    m_csvNotesLabel->setWordWrap(true);
    column->addWidget(m_csvNotesLabel);
    column->addWidget(makeDivider(m_mappingBox));

    auto* saveRow = new QHBoxLayout;
    m_templateNameField = new QLineEdit(m_mappingBox);
    m_templateNameField->setObjectName(QStringLiteral("templateNameField"));
    m_templateNameField->setPlaceholderText(QStringLiteral("Save template as (e.g. Chase Checking)\u2026"));
    // textChanged also fires for text set by the program, unlike textEdited, so the flag keeps
    // refresh() from sending the name back.
    connect(m_templateNameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_viewModel->setTemplateNameToSave(text);
    });
    saveRow->addWidget(m_templateNameField, 1);
    m_saveTemplateButton = new QPushButton(QStringLiteral("Save Template"), m_mappingBox);
    m_saveTemplateButton->setObjectName(QStringLiteral("saveTemplateButton"));
    m_saveTemplateButton->setAutoDefault(false);
    connect(m_saveTemplateButton, &QPushButton::clicked, m_viewModel, &ImportStatementViewModel::saveCurrentTemplate);
    saveRow->addWidget(m_saveTemplateButton);
    column->addLayout(saveRow);
    return m_mappingBox;
}

// Creates the frame of the preview: balance, rows, notices and warnings. The box has no title and
// no rows yet; both come from refreshPreview() once a statement has been read.
QGroupBox* ImportStatementSheet::buildPreviewBox() {
    m_previewBox = new QGroupBox;
    m_previewBox->setObjectName(QStringLiteral("previewBox"));
    auto* column = new QVBoxLayout(m_previewBox);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);

    m_balanceRow = new QWidget(m_previewBox);
    m_balanceRow->setObjectName(QStringLiteral("balanceRow"));
    {
        auto* row = new QHBoxLayout(m_balanceRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(makeCaption(QStringLiteral("Statement Balance:"), QString(), m_balanceRow));
        m_balanceValue = makePlainLabel(QString(), QStringLiteral("statementBalanceValue"), m_balanceRow);
        m_balanceValue->setFont(scaledFont(m_balanceValue->font(), 0.85, QFont::DemiBold));
        row->addWidget(m_balanceValue);
        m_asOfLabel = makeCaption(QString(), QStringLiteral("statementAsOfLabel"), m_balanceRow);
        row->addWidget(m_asOfLabel);
        row->addStretch();
    }
    column->addWidget(m_balanceRow);

    // A container of its own, so that the rows can be thrown away and rebuilt without touching the
    // notices below.
    m_previewRows = new QWidget(m_previewBox);
    m_previewRows->setObjectName(QStringLiteral("previewRows"));
    auto* rows = new QVBoxLayout(m_previewRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(m_previewRows);

    m_moreLabel = makeCaption(QString(), QStringLiteral("moreTransactionsLabel"), m_previewBox);
    m_moreLabel->setContentsMargins(0, 6, 0, 0);
    column->addWidget(m_moreLabel);
    m_noTransactionsLabel = makePlainLabel(QStringLiteral("No valid transactions found with the current settings."),
                                           QStringLiteral("noTransactionsLabel"), m_previewBox);
    // Takes the dimmed colour from the palette, so it follows the theme; the notices below get a
    // fixed warning colour.
    m_noTransactionsLabel->setForegroundRole(QPalette::PlaceholderText);
    m_noTransactionsLabel->setContentsMargins(0, 8, 0, 8);
    column->addWidget(m_noTransactionsLabel);
    m_currencyNoticeLabel = makeCaption(QString(), QStringLiteral("currencyNoticeLabel"), m_previewBox);
    m_currencyNoticeLabel->setWordWrap(true);
    setTextColor(m_currencyNoticeLabel, kWarningColor);
    column->addWidget(m_currencyNoticeLabel);
    m_balanceNoticeLabel = makeCaption(QString(), QStringLiteral("balanceNoticeLabel"), m_previewBox);
    m_balanceNoticeLabel->setWordWrap(true);
    m_balanceNoticeLabel->setContentsMargins(0, 4, 0, 0);
    setTextColor(m_balanceNoticeLabel, kWarningColor);
    column->addWidget(m_balanceNoticeLabel);
    m_warningsLabel = makeCaption(QString(), QStringLiteral("warningsLabel"), m_previewBox);
    m_warningsLabel->setWordWrap(true);
    m_warningsLabel->setContentsMargins(0, 4, 0, 0);
    setTextColor(m_warningsLabel, kWarningColor);
    column->addWidget(m_warningsLabel);
    return m_previewBox;
}

// The buttons are connected one by one, and the box's own accepted and rejected signals are not
// used. That matters for the import button: its accept role alone does not close the sheet.
void ImportStatementSheet::buildFooter(QVBoxLayout& layout) {
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 12);
    auto* box = new QDialogButtonBox(this);
    box->setObjectName(QStringLiteral("buttonBox"));
    m_cancelButton = box->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_importButton = box->addButton(QStringLiteral("Import to Review Queue"), QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    // Enter starts the import, which is why the sheet's other buttons give up auto-default.
    m_importButton->setDefault(true);
    // Staging runs in the background; the sheet closes when it is known to have worked.
    connect(m_importButton, &QPushButton::clicked, m_viewModel, &ImportStatementViewModel::stageImport);
    footer->addWidget(box);
    layout.addLayout(footer);
}

// Cancel, Escape and closing the window come through here, and while staging runs they have no
// effect. The changes of vault and the finished staging close by QDialog::done() and accept(), so
// this refusal does not hold them back.
void ImportStatementSheet::reject() {
    if (m_viewModel->isStaging())
        return;
    SheetFrame::reject();
}

// A drag that is not accepted here brings no drop. It is refused while staging runs and when it
// holds no local file, so the pointer already shows that nothing would be taken.
void ImportStatementSheet::dragEnterEvent(QDragEnterEvent* event) {
    if (m_viewModel->isStaging())
        return;
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Filters the drop again, since a drag may mix kinds: a CSV file dropped together with a folder
// passes on the CSV file alone.
void ImportStatementSheet::dropEvent(QDropEvent* event) {
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    m_viewModel->openFiles(files);
}

// An empty chooser does nothing. The sheet itself is the panel's parent, and the list may be empty
// when the user cancels.
void ImportStatementSheet::chooseFile() {
    if (!m_chooser)
        return;
    m_viewModel->openFiles(m_chooser(this));
}

// The sheet does not open the workbench itself; it emits a signal for its host. With no receiver
// the signal would vanish without a trace, so that case is looked for first and reported as an
// error message.
void ImportStatementSheet::openWorkbench(const QList<QUrl>& fileURLs) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImportStatementSheet::pdfStatementsChosen))) {
        m_viewModel->setErrorMessage(QStringLiteral("The PDF / Scan Workbench is not available."));
        return;
    }
    QStringList paths;
    for (const QUrl& url : fileURLs)
        paths << url.toLocalFile();
    // The account comes from the view model's workbenchAccountId() and is optional; the workbench
    // can thus be opened without one.
    Q_EMIT pdfStatementsChosen(paths, m_viewModel->workbenchAccountId());
}

// Called by the host once the workbench has staged its statements. The sheet then ends as
// accepted, just as after a staging of its own.
void ImportStatementSheet::closeAfterWorkbenchStaged() {
    // The workbench wrote its statements itself; nothing of this sheet is under way then.
    QDialog::accept();
}

// Brings every widget in line with the view model and may be called at any time after the widgets
// are built. It reads the state and writes only to widgets.
void ImportStatementSheet::refresh() {
    // Filling a picker or setting a check box makes it emit as if the user had used it. Without
    // the flag, rebuilding the account picker would send its first entry, "Select Account…", to
    // the view model and clear the chosen account.
    m_filling = true;
    refreshSource();
    refreshMapping();
    refreshPreview();
    const ImportStatementViewModel& vm = *m_viewModel;
    m_busyRow->setVisible(vm.isBusy());
    showText(m_busyLabel, vm.busyText());
    showText(m_errorLabel, vm.errorMessage().value_or(QString()));
    m_errorLabel->setVisible(vm.errorMessage().has_value());
    m_importButton->setEnabled(vm.canImport());
    // Matches reject(), which refuses while staging runs. Cancel lies in the footer, outside
    // m_content, so it has to be disabled by itself.
    m_cancelButton->setEnabled(!vm.isStaging());
    m_content->setEnabled(!vm.isStaging());
    // Lowered last, after every control has its value. The refresh methods may return early, but
    // none of them leaves this function, so the flag does not stay up.
    m_filling = false;
}

// Fills the source box. Values the view model leaves out hide their widgets, and their texts are
// emptied as well, so no old text shows when a widget comes back.
void ImportStatementSheet::refreshSource() {
    const ImportStatementViewModel& vm = *m_viewModel;
    const auto badge = vm.formatBadgeText();
    showText(m_formatBadge, badge.value_or(QString()));
    m_formatBadge->setVisible(badge.has_value());
    showText(m_fileNameLabel, vm.fileNameText());
    const auto folder = vm.folderText();
    // Cut in the middle, because the start and the end of a path tell the most about where the
    // file lies. The width is measured in the label's own font.
    const QString folderText =
        folder ? m_folderLabel->fontMetrics().elidedText(*folder, Qt::ElideMiddle, kFolderTextWidth) : QString();
    showText(m_folderLabel, folderText);
    m_folderLabel->setToolTip(plainToolTip(folder.value_or(QString())));
    m_folderLabel->setVisible(folder.has_value());

    // The entry without a choice always stands first, so row 0 means "no account" further down.
    QList<std::pair<QString, QVariant>> accounts{{QStringLiteral("Select Account\u2026"), QVariant()}};
    for (const auto& choice : vm.accountChoices())
        accounts.append({choice.label, choice.id});
    fillPicker(m_accountPicker, accounts);
    // An account that is not offered (a closed one passed in) shows as no item at all.
    const auto& selected = vm.selectedAccountId();
    m_accountPicker->setCurrentIndex(selected ? m_accountPicker->findData(*selected) : 0);
    // When the file lists its own accounts, each gets its own target in the rows below. The single
    // picker and its notice are hidden then.
    m_accountRow->setVisible(vm.fileAccounts().empty());
    const auto& notice = vm.accountNotice();
    showText(m_accountNoticeLabel, notice.value_or(QString()));
    m_accountNoticeLabel->setVisible(notice.has_value() && vm.fileAccounts().empty());
    refreshFileAccounts();

    const auto encoding = vm.encoding();
    m_encodingCell->setVisible(encoding.has_value());
    if (encoding) {
        QList<std::pair<QString, QVariant>> encodings;
        for (const QString& name : vm.encodingChoices())
            encodings.append({name, name});
        fillPicker(m_encodingPicker, encodings);
        // Compared without regard to case, so "utf-8" selects an entry "UTF-8". When no name
        // matches, the picker keeps the index it has.
        for (int i = 0; i < m_encodingPicker->count(); ++i)
            if (m_encodingPicker->itemText(i).compare(*encoding, Qt::CaseInsensitive) == 0)
                m_encodingPicker->setCurrentIndex(i);
    }
    const auto order = vm.qifDateOrder();
    m_dateOrderCell->setVisible(order.has_value());
    if (order)
        m_dateOrderPicker->setCurrentIndex(m_dateOrderPicker->findData(static_cast<int>(*order)));
    // The row holds both cells, so it goes only when neither encoding nor date order applies;
    // otherwise an empty line would keep its spacing in the box.
    m_readingRow->setVisible(encoding.has_value() || order.has_value());
}

// Works in two steps: the rows are rebuilt when the file's accounts are others than before, and
// their choices and notices are set on every call.
void ImportStatementSheet::refreshFileAccounts() {
    const ImportStatementViewModel& vm = *m_viewModel;
    const auto& fileAccounts = vm.fileAccounts();
    bool sameRows = fileAccounts.size() == m_fileAccountRows.size();
    // Rows are told apart by identifier and position. A choice in a row can bring about a refresh
    // while its picker is still emitting; with the identifiers unchanged the rows are kept, so
    // that picker is not deleted under its own signal.
    for (std::size_t i = 0; sameRows && i < fileAccounts.size(); ++i)
        sameRows = fileAccounts[i].identifier == m_fileAccountRows[i].identifier;
    QLayout* list = m_fileAccountsBox->layout();
    if (!sameRows) {
        // Emptied before the widgets are deleted, as these entries point to pickers and notices
        // that are about to go.
        m_fileAccountRows.clear();
        // takeAt() hands over the layout item but not its widget, so both are deleted. An item
        // without a widget gives null, which delete accepts.
        while (QLayoutItem* item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!fileAccounts.empty())
            list->addWidget(makePlainLabel(QStringLiteral("This file holds statements for ") +
                                               countedNoun(static_cast<qint64>(fileAccounts.size()), QStringLiteral("account")) +
                                               QStringLiteral(". Choose where each one goes:"),
                                           QStringLiteral("fileAccountsTitle"), m_fileAccountsBox));
        for (const auto& account : fileAccounts) {
            auto* row = new QWidget(m_fileAccountsBox);
            row->setObjectName(QStringLiteral("fileAccountRow"));
            auto* rowLayout = new QGridLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            QLabel* label = makePlainLabel(account.label, QStringLiteral("fileAccountLabel"), row);
            rowLayout->addWidget(label, 0, 0);
            auto* picker = new QComboBox(row);
            picker->setObjectName(QStringLiteral("fileAccountPicker"));
            picker->setAccessibleName(account.label);
            rowLayout->addWidget(picker, 0, 1);
            QLabel* notice = makeCaption(QString(), QStringLiteral("fileAccountNotice"), row);
            notice->setWordWrap(true);
            // Placed in the second line and across both columns, under the label and the picker.
            rowLayout->addWidget(notice, 1, 0, 1, 2);
            // Copied for the handler to keep. The account itself is a reference into the view
            // model's list and may not live as long as the row.
            const QString identifier = account.identifier;
            connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, identifier](int index) {
                if (m_filling || index < 0)
                    return;
                const QVariant id = picker->itemData(index);
                m_viewModel->setFileAccountTarget(identifier,
                                                  id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
            });
            list->addWidget(row);
            m_fileAccountRows.push_back({identifier, picker, notice});
        }
    }
    QList<std::pair<QString, QVariant>> targets{{QStringLiteral("Do Not Import"), QVariant()}};
    for (const auto& choice : vm.accountChoices())
        targets.append({choice.label, choice.id});
    // One index serves both lists: after the step above they have the same length and order,
    // whether the rows were kept or rebuilt.
    for (std::size_t i = 0; i < fileAccounts.size(); ++i) {
        FileAccountRow& row = m_fileAccountRows[i];
        fillPicker(row.picker, targets);
        const auto& target = fileAccounts[i].targetAccountId;
        // Row 0 is "Do Not Import", which stands for an account without a target. A target that is
        // not among the choices gives -1 and shows as no item.
        row.picker->setCurrentIndex(target ? row.picker->findData(*target) : 0);
        showText(row.notice, fileAccounts[i].notice.value_or(QString()));
        row.notice->setVisible(fileAccounts[i].notice.has_value());
    }
    m_fileAccountsBox->setVisible(!fileAccounts.empty());
}

// Fills the mapping box, also when it is hidden, so it is up to date the moment a CSV file makes
// it show.
void ImportStatementSheet::refreshMapping() {
    const ImportStatementViewModel& vm = *m_viewModel;
    m_mappingBox->setVisible(vm.showsCSVMapping());
    const ledra::CSVImportTemplate& mapping = vm.csvTemplate();

    m_templateRow->setVisible(!vm.savedTemplates().empty());
    QList<std::pair<QString, QVariant>> templates{{QStringLiteral("Auto-Detected"), QVariant()}};
    for (const auto& saved : vm.savedTemplates())
        templates.append({saved.name, saved.id});
    fillPicker(m_templatePicker, templates);
    const auto& savedId = vm.selectedSavedTemplateId();
    // The entry without data, "Auto-Detected", is at row 0 and stands for no saved template.
    m_templatePicker->setCurrentIndex(savedId ? m_templatePicker->findData(*savedId) : 0);

    showChecked(m_headerRowCheck, mapping.hasHeaderRow);
    showChecked(m_invertAmountsCheck, mapping.negateAmounts);
    const std::optional<QString> cardSign = vm.cardSignNotice();
    // One label serves two notices, and the one about the card's sign wins when both are there.
    const std::optional<QString> allPositive = cardSign ? cardSign : vm.allAmountsPositiveNotice();
    showText(m_allPositiveLabel, allPositive.value_or(QString()));
    m_allPositiveLabel->setVisible(allPositive.has_value());
    {
        const QSignalBlocker blocker(m_skipRowsSpin);
        // The range goes first, because setValue() clamps to the range in force. A maximum of 5000
        // is held at 999, and one of 12 stays 12. Narrowing the range can itself change the value,
        // which the blocker keeps quiet.
        m_skipRowsSpin->setRange(0, int(std::min<std::int64_t>(vm.maximumSkipRows(), 999)));
        m_skipRowsSpin->setValue(int(vm.skipRows()));
    }
    showChecked(m_separateDebitCreditCheck, vm.useSeparateDebitCredit());
    // Each form is named as the file writes its dates.
    const std::vector<ImportStatementViewModel::DateFormatChoice> dateForms = vm.dateFormatChoices();
    // Only the text changes; each item keeps its keyword as data, so the search below still finds
    // the format. The loop ends with the shorter of the two lists.
    for (int i = 0; i < m_dateFormatPicker->count() && std::size_t(i) < dateForms.size(); ++i)
        m_dateFormatPicker->setItemText(i, dateForms[std::size_t(i)].label);
    m_dateFormatPicker->setCurrentIndex(m_dateFormatPicker->findData(mapping.dateFormat));
    // An empty delimiter is shown as a comma, and of a longer one the first character counts.
    m_delimiterPicker->setCurrentIndex(
        m_delimiterPicker->findData(QString(mapping.delimiter.isEmpty() ? QChar(u',') : mapping.delimiter.front())));
    const auto& notes = vm.csvNotes();
    showText(m_csvNotesLabel, notes.value_or(QString()));
    m_csvNotesLabel->setVisible(notes.has_value());

    const std::vector<ImportStatementViewModel::ColumnHeader> headers = vm.columnHeaders();
    // The column pickers are refilled only when the titles differ from those last shown, which
    // leaves an open menu alone on other refreshes.
    const bool headersChanged = headers != m_shownHeaders;
    m_shownHeaders = headers;
    using Field = ImportStatementViewModel::ColumnField;
    for (const ColumnPicker& entry : m_columnPickers) {
        // The count covers the first call, when the titles may equal the empty list kept at the
        // start: the optional pickers then still get their "None".
        if (headersChanged || entry.picker->count() == 0)
            fillOptionalColumns(entry.picker, headers, entry.optional);
        // Set on every call and after any refill, since refilling moves the index and the mapping
        // can change while the titles stay.
        entry.picker->setCurrentIndex(indexOfColumn(entry.picker, vm.column(entry.field)));
        // Debit and credit show with separate columns; amount, number and sign show without them.
        // Fields in neither group, such as date or fee, are left visible. As the groups share grid
        // cells, exactly one of them may show.
        const bool pairedWithDebitCredit = entry.field == Field::debit || entry.field == Field::credit;
        const bool pairedWithAmount =
            entry.field == Field::amount || entry.field == Field::number || entry.field == Field::sign;
        if (pairedWithDebitCredit)
            entry.cell->setVisible(vm.useSeparateDebitCredit());
        if (pairedWithAmount)
            entry.cell->setVisible(!vm.useSeparateDebitCredit());
    }

    showText(m_templateNameField, vm.templateNameToSave());
    m_saveTemplateButton->setEnabled(vm.canSaveTemplate());
}

// Fills the preview from the parsed statement. Without one the box is hidden and the rest is
// skipped, so the old rows stay in the hidden box until the next statement is compared with them.
void ImportStatementSheet::refreshPreview() {
    const ImportStatementViewModel& vm = *m_viewModel;
    const auto& statement = vm.parsedStatement();
    m_previewBox->setVisible(statement.has_value());
    if (!statement)
        return;
    m_previewBox->setTitle(vm.previewTitle());

    const auto balance = vm.statementBalanceText();
    m_balanceRow->setVisible(balance.has_value());
    showText(m_balanceValue, balance.value_or(QString()));
    const auto asOf = vm.statementAsOfText();
    showText(m_asOfLabel, asOf.value_or(QString()));
    m_asOfLabel->setVisible(asOf.has_value());

    const std::vector<ImportStatementViewModel::PreviewRow> rows = vm.previewRows();
    // Rebuilding deletes and recreates every row, so it is done only when the rows differ from
    // those last shown. A change of account or template name usually leaves them alone.
    if (rows != m_shownRows) {
        m_shownRows = rows;
        QLayout* list = m_previewRows->layout();
        while (QLayoutItem* item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            // The line goes between rows and not above the first, so three rows have two dividers.
            if (i > 0)
                list->addWidget(makeDivider(m_previewRows));
            auto* line = new QWidget(m_previewRows);
            line->setObjectName(QStringLiteral("previewRow"));
            auto* lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 5, 0, 5);
            lineLayout->setSpacing(10);
            QLabel* date = makeCaption(row.dateText, QStringLiteral("previewDate"), line);
            // A fixed width makes the payees start at the same place in each row.
            date->setFixedWidth(72);
            lineLayout->addWidget(date);
            // A long payee gives way to the amount, shortened with its whole name kept.
            auto* payee = new NameLabel(row.payee, line);
            payee->setObjectName(QStringLiteral("previewPayee"));
            // With Ignored the label's own width hint does not count, so a long payee cannot widen
            // the row; the stretch of 1 gives it what the other columns leave.
            payee->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            lineLayout->addWidget(payee, 1);
            if (row.splitsText) {
                QLabel* splits = makeCaption(*row.splitsText, QStringLiteral("previewSplits"), line);
                setTextColor(splits, kSplitsColor);
                lineLayout->addWidget(splits);
            }
            QLabel* amount = makePlainLabel(row.amountText, QStringLiteral("previewAmount"), line);
            // The fixed-width font lines up the digits from row to row. Its size is taken from the
            // label, as the system's fixed font may come in another one.
            QFont amountFont = digits;
            amountFont.setPointSizeF(amount->font().pointSizeF());
            amount->setFont(amountFont);
            // Amounts that are not positive keep the normal text colour and are told apart by
            // their text.
            if (row.isPositive)
                setTextColor(amount, kPositiveColor);
            lineLayout->addWidget(amount);
            list->addWidget(line);
        }
    }
    m_previewRows->setVisible(!rows.empty());

    const auto more = vm.moreTransactionsText();
    showText(m_moreLabel, more.value_or(QString()));
    m_moreLabel->setVisible(more.has_value());
    // Goes by the statement's transactions and not by the preview rows, which are a separate list
    // and may be followed by a line telling of more.
    m_noTransactionsLabel->setVisible(statement->transactions.empty());
    // The notices on currency and balance and the warnings are independent, so several can show at
    // once, each in its own label.
    const auto notice = vm.currencyNotice();
    showText(m_currencyNoticeLabel, notice.value_or(QString()));
    m_currencyNoticeLabel->setVisible(notice.has_value());
    const auto offBalance = vm.balanceNotice();
    showText(m_balanceNoticeLabel, offBalance.value_or(QString()));
    m_balanceNoticeLabel->setVisible(offBalance.has_value());
    const auto warnings = vm.warningsText();
    showText(m_warningsLabel, warnings.value_or(QString()));
    m_warningsLabel->setVisible(warnings.has_value());
}

} // namespace quillfen
