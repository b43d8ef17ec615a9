/*
 * Shows the user guide in a window of its own, as one HTML text put together when the window is
 * made. The constructor passes the caller's shortcuts to html(), which gathers the sections as
 * plain text, escapes them and adds the shortcut table and the privacy note. The section for each
 * sidebar page takes its heading from SidebarDestination and its words from sectionText(), so the
 * guide follows the sidebar's own list. The text is not built again while the window lives.
 */
#include "Views/Shell/UserGuideWindow.h"

#include "App/SidebarDestination.h"
#include "Views/Common/FormWidgets.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Title and text are both plain, unescaped text. html() escapes them once as it writes them out,
// so markup put in here would be shown literally, and text escaped beforehand would be escaped
// twice.
struct Section {
    QString title;
    QString text;
};

// Gives the words under one sidebar page's heading. A kind without a text of its own yields an
// empty string, which html() would write as a heading over an empty paragraph, so a kind added to
// the fixed pages needs a case here.
QString sectionText(SidebarDestination::Kind kind) {
    using Kind = SidebarDestination::Kind;
    switch (kind) {
    // A single account is not a fixed page with a description; the "Accounts" section that html()
    // adds covers them together.
    case Kind::account: break;
    case Kind::home:
        return QStringLiteral("The dashboard: net worth and balances, alerts, favourite accounts, bills due soon, "
                              "the budget, your portfolio, news and recent activity. Choose which modules show "
                              "with Customize.");
    case Kind::accountsOverview:
        return QStringLiteral("Every account by group with its balance. Add, edit, reconcile or close accounts "
                              "here; Show Closed brings closed accounts back into view.");
    case Kind::statementsToRead:
        return QStringLiteral("Imported statement lines wait here for review. Match each to a register entry, add "
                              "it as new or exclude it, or accept the whole queue at once.");
    case Kind::billsAndDeposits:
        return QStringLiteral("Recurring bills and deposits with a calendar of what is due. Enter, skip or change "
                              "an occurrence; due bills set to enter themselves are entered at start-up.");
    case Kind::cashFlowForecast:
        return QStringLiteral("Your balance day by day over the coming months, from the scheduled bills and "
                              "deposits.");
    case Kind::investments:
        return QStringLiteral("Holdings, activity, tax lots and gains, watchlists and price charts. Quotes come "
                              "from a public quote service when you refresh them.");
    case Kind::budgets:
        return QStringLiteral("Monthly targets per category, with what you have spent and what rolls over. The "
                              "Smart Budget Builder Wizard proposes targets from your history.");
    case Kind::loansAndDebt:
        return QStringLiteral("Loans and mortgages with their schedules, equity, escrow and payoff plans.");
    case Kind::expenseReports:
        return QStringLiteral("Group expenses into reports, attach receipts, track reimbursements and export a "
                              "report as CSV or PDF.");
    case Kind::taxHub:
        return QStringLiteral("Your tax year: brackets, forms, the optimizer and installable tax-table "
                              "packages.");
    case Kind::reports:
        return QStringLiteral("Spending, income, net worth and other reports, with filters, favourites and CSV or "
                              "PDF export.");
    case Kind::lifetimePlanner:
        return QStringLiteral("Goals, the retirement planner with its projection, and the financial "
                              "calculators.");
    case Kind::categories:
        return QStringLiteral("The category tree and the tags. Hidden categories stay on past entries but are no "
                              "longer offered.");
    }
    // Reached for an account, and for a value that matches none of the cases.
    return {};
}

} // namespace

// The Qt::Window flag gives the guide its own frame even when it has a parent; the parent still
// owns it and destroys it along with itself.
UserGuideWindow::UserGuideWindow(const Shortcuts& shortcuts, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("userGuideWindow"));
    setWindowTitle(QStringLiteral("Quillfen User Guide"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("userGuideText"));
    // The guide links nowhere: nothing in it may be handed to the desktop.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // The shortcuts are turned into text here and not kept, so a later change to them shows only
    // in a newly made window.
    m_browser->setHtml(html(shortcuts));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 720);
    centreOnParentWhenShown(this);
    // Escape closes the guide, as it closes a sheet, wherever in it the focus is.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A QShortcut answers by default throughout its parent's window, so this works while the text
    // browser has the focus. Closing only hides the window unless its creator has set
    // WA_DeleteOnClose.
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

// Static and without side effects, so the text can be had without making a window. The order is
// the vault, the fixed pages, accounts, the keys and then privacy.
QString UserGuideWindow::html(const Shortcuts& shortcuts) {
    std::vector<Section> sections;
    sections.push_back(
        {QStringLiteral("Your vault"),
         QStringLiteral("Quillfen keeps everything in one file, the vault, with its attachments and backups in "
                        "folders beside it. Use File \u2192 New Vault\u2026 or Open Vault\u2026 to start another "
                        "one or switch; Quillfen opens the last vault at start-up. Back Up Vault Now writes a "
                        "dated copy into the Backups folder and keeps as many as Settings says; Restore from "
                        "Backup\u2026 puts one of them (or another backup file) in place of the vault, after "
                        "backing up the vault as it is.")});
    // The pages appear in the order fixedKinds() gives them, under the label SidebarDestination
    // has for each.
    for (const SidebarDestination::Kind kind : SidebarDestination::fixedKinds())
        sections.push_back({SidebarDestination::label(kind), sectionText(kind)});
    sections.push_back({QStringLiteral("Accounts"),
                        QStringLiteral("Choose an account in the sidebar to open its register. Back and Forward "
                                       "in the Go menu retrace where you have been.")});

    QString out = QStringLiteral("<h1>Quillfen User Guide</h1>");
    // Both values go in through one arg() call, which replaces the markers in a single pass, so a
    // "%2" within a title would stay as text. Escaping comes first: "Agreement & Privacy" would go
    // in as "Agreement &amp; Privacy", while the heading tags remain markup.
    for (const Section& section : sections)
        out += QStringLiteral("<h2>%1</h2><p>%2</p>").arg(section.title.toHtmlEscaped(), section.text.toHtmlEscaped());
    // The keys named as the menus name them.
    const auto key = [](QKeySequence sequence) { return sequence.toString(QKeySequence::NativeText); };
    // The inner arg() puts the four key names into the sentence, and the finished sentence is then
    // escaped as a whole, key names included. Only after that does the outer arg() place it
    // between the tags, which would otherwise be escaped too.
    out += QStringLiteral("<h2>Keyboard shortcuts</h2><p>%1</p>")
               .arg(QStringLiteral("%1 and %2 go from control to control, a page's toolbar among them; a list or "
                                   "table is one stop, whose lines the arrow keys go through. %3 presses the button "
                                   "the focus is on, and in a reconciliation ticks the line it is on. The commands "
                                   "of the page on screen are in the menu named after the page, before Help; a "
                                   "menu opens with Alt and its underlined letter, as %4 opens File.")
                        .arg(key(Qt::Key_Tab), key(Qt::SHIFT | Qt::Key_Tab), key(Qt::Key_Space),
                             key(Qt::ALT | Qt::Key_F))
                        .toHtmlEscaped());
    out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
    // One row per command, in the caller's order; an empty list leaves an empty table. The
    // shortcut is escaped as well as the name, since a key such as < would otherwise be read as
    // the start of a tag.
    for (const auto& [command, shortcut] : shortcuts)
        out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                   .arg(command.toHtmlEscaped(), shortcut.toString(QKeySequence::NativeText).toHtmlEscaped());
    out += QStringLiteral("</table>");
    // The text is written plainly, with a bare & in the menu name, and escaped like the sections
    // above.
    out += QStringLiteral("<h2>Privacy</h2><p>%1</p>")
               .arg(QStringLiteral("Your records stay on this computer. Quillfen goes online only for stock quotes, "
                                   "the news feeds you add and the update check; Help \u2192 Agreement & "
                                   "Privacy\u2026 shows the full text.")
                        .toHtmlEscaped());
    return out;
}

} // namespace quillfen
