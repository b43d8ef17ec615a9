/*
 * Builds the batch list of the statement workbench and keeps its summary line current. The
 * workbench model holds the state: the filter check box and a picked row write to it, and its
 * change signals lead back to refreshSummary(), which reads each shown value anew. The rows come
 * from a list model on the same workbench and are drawn by a delegate that reports clicks.
 */
#include "Views/Import/BatchSidebarPane.h"

#include "ViewModels/Import/BatchSidebarListModel.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/BatchSidebarDelegate.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace quillfen {

BatchSidebarPane::BatchSidebarPane(PDFStatementWorkbenchModel& workbench, QWidget* parent)
    : QWidget(parent), m_workbench(workbench), m_listModel(new BatchSidebarListModel(workbench, this)) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("batchSidebarPane"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("batchSummary"));
    summary->setAutoFillBackground(true);
    summary->setBackgroundRole(QPalette::Base);
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(10, 10, 10, 10);
    summaryLayout->setSpacing(8);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(8);
    // Returns its label so that the call can wrap the label's creation.
    const auto semibold = [](QLabel* label) {
        QFont font = smallCaption(label->font());
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        return label;
    };
    // The symbol is a square as high as a line of the small caption font, so it sits level with
    // the count beside it.
    const auto symbolLabel = [this](const char* name) {
        auto* icon = new QLabel;
        const int side = QFontMetrics(smallCaption(font())).height();
        icon->setPixmap(symbol(QString::fromLatin1(name), *style()).pixmap(side, side));
        return icon;
    };
    m_balanced = semibold(coloredLabel(QString(), "balancedCount", kPositiveColor));
    m_flagged = semibold(coloredLabel(QString(), "flaggedCount", kWarningColor));
    // Kept as a member, unlike the check mark's icon, because refreshSummary() hides it together
    // with the flagged count.
    m_flaggedIcon = symbolLabel("exclamationmark.triangle.fill");
    counts->addWidget(symbolLabel("checkmark.seal.fill"));
    counts->addWidget(m_balanced);
    counts->addSpacing(4);
    counts->addWidget(m_flaggedIcon);
    counts->addWidget(m_flagged);
    counts->addStretch();
    summaryLayout->addLayout(counts);
    auto* filterRow = new QHBoxLayout;
    m_flaggedOnly = new QCheckBox(QStringLiteral("Flagged Only"));
    m_flaggedOnly->setObjectName(QStringLiteral("flaggedOnlyToggle"));
    m_flaggedOnly->setFont(smallCaption(m_flaggedOnly->font()));
    filterRow->addWidget(m_flaggedOnly);
    filterRow->addStretch();
    m_total = semibold(smallCaption(QString(), "includedTransactionTotal"));
    filterRow->addWidget(m_total);
    summaryLayout->addLayout(filterRow);
    layout->addWidget(summary);
    layout->addWidget(makeDivider(this));

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("batchList"));
    m_list->setModel(m_listModel);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    auto* delegate = new BatchSidebarDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // The active statement is the workbench's selected entry, not a selection of the view. Clicks
    // arrive through the delegate's rowPicked instead.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view may then measure one row and use its size for the rest, so rows must stay equally
    // high.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // A bar that came and went would change the width the rows have to draw in.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setMouseTracking(true);
    layout->addWidget(m_list, 1);

    connect(m_flaggedOnly, &QCheckBox::toggled, &m_workbench, &PDFStatementWorkbenchModel::setShowFlaggedOnly);
    // The row is passed on by its entry id, so its position in a filtered list does not matter. An
    // index without an id gives an empty string and changes nothing.
    connect(delegate, &BatchSidebarDelegate::rowPicked, this, [this](const QModelIndex& index) {
        const QString entryId = index.data(BatchSidebarListModel::EntryIdRole).toString();
        if (!entryId.isEmpty())
            m_workbench.setSelectedEntryId(entryId);
    });
    using Model = PDFStatementWorkbenchModel;
    // The list in braces needs one common type, so the loop takes signals of the same signature;
    // the others are connected singly below.
    for (auto signal : {&Model::entriesChanged, &Model::batchViewChanged, &Model::showFlaggedOnlyChanged,
                        &Model::accountStyleChanged})
        connect(&m_workbench, signal, this, &BatchSidebarPane::refreshSummary);
    connect(&m_workbench, &Model::entryChanged, this, &BatchSidebarPane::refreshSummary);
    connect(&m_workbench, &Model::rowChanged, this, &BatchSidebarPane::refreshSummary);
    connect(&m_workbench, &Model::rowsReset, this, &BatchSidebarPane::refreshSummary);
    refreshSummary();
}

// Without a flagged count both the icon and its label are hidden, and the label's text is emptied.
void BatchSidebarPane::refreshSummary() {
    showText(m_balanced, m_workbench.balancedCountText());
    const std::optional<QString> flagged = m_workbench.flaggedCountText();
    m_flagged->setVisible(flagged.has_value());
    m_flaggedIcon->setVisible(flagged.has_value());
    showText(m_flagged, flagged.value_or(QString()));
    showChecked(m_flaggedOnly, m_workbench.showFlaggedOnly());
    showText(m_total, m_workbench.totalTransactionsText());
}

} // namespace quillfen
