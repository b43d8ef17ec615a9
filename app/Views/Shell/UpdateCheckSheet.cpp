/*
 * Builds a fixed-size sheet whose header, body and footer are drawn from a view model and redrawn
 * whenever it signals a change. The constructor lays out the permanent parts once, then rebuild()
 * refreshes the header and replaces the body and the footer buttons with newly made ones. Clicks
 * on the sheet's buttons go to the view model, which answers with its changed signal or asks for
 * the sheet to be closed. Nothing made for one phase is reused in the next, so no widget below the
 * header may be remembered across a rebuild.
 */
#include "Views/Shell/UpdateCheckSheet.h"

#include "App/AppState.h"
#include "ViewModels/Shell/UpdateCheckViewModel.h"
#include "Views/Common/SymbolIcon.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace {

const QColor kGreen(0x1f, 0x9d, 0x55);

// Manifest texts come from the network: plain text, never rich text or links.
QLabel* plainLabel(const QString& text, const QString& objectName, qreal scale = 1.0) {
    // Made without a parent: the label belongs to the caller until a layout installed on a widget
    // adopts it.
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The scale is relative to the label's default font, so a 10 pt default gives 12.5 pt at 1.25
    // and 8.5 pt at 0.85. This relies on a font sized in points, since pointSizeF() is -1 for one
    // sized in pixels.
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

// Works on labels that keep their default foreground role, WindowText. A label switched to another
// role with setForegroundRole would not show this colour.
void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* footerButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key when focused. Turning it off leaves Enter to the one button buildFooter() makes
    // the default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

UpdateCheckSheet::UpdateCheckSheet(AppState& state, QWidget* parent)
    : SheetFrame(parent), m_viewModel(new UpdateCheckViewModel(state, this)) {
    setObjectName(QStringLiteral("updateCheckSheet"));
    setWindowTitle(QStringLiteral("Check for Updates"));
    setWindowModality(Qt::WindowModal);
    // The body changes height from phase to phase; a fixed size keeps the sheet from jumping, so
    // long content has to scroll or fit.
    setFixedSize(kSize);

    m_headerIcon = new QLabel;
    m_headerIcon->setObjectName(QStringLiteral("headerIcon"));
    m_headerTitle = plainLabel({}, QStringLiteral("headerTitle"), 1.25);
    // Starts from the label's own font, so the 1.25 scale set by plainLabel is kept when bold is
    // added.
    QFont titleFont = m_headerTitle->font();
    titleFont.setBold(true);
    m_headerTitle->setFont(titleFont);
    auto* version = plainLabel(UpdateCheckViewModel::currentVersionLine(), QStringLiteral("currentVersionLabel"), 0.85);
    version->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(m_headerTitle);
    titles->addWidget(version);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(m_headerIcon, 0, Qt::AlignVCenter);
    header->addLayout(titles, 1);

    // Holds the current body, or nothing. It has its own place in the layout so that a new body
    // lands between the dividers without the rest being laid out again.
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    m_footer = new QHBoxLayout;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(18);
    layout->addLayout(header);
    layout->addWidget(divider());
    layout->addLayout(m_bodySlot);
    // Takes up the height the body leaves over, which keeps the body under the header and the
    // footer at the bottom edge.
    layout->addStretch(1);
    layout->addWidget(divider());
    layout->addLayout(m_footer);

    // Connected before the first rebuild() below, which is needed because the signal reports only
    // later changes. That call uses the header labels, the body slot and the footer, so all of
    // them must exist by now.
    connect(m_viewModel, &UpdateCheckViewModel::changed, this, &UpdateCheckSheet::rebuild);
    connect(m_viewModel, &UpdateCheckViewModel::dismissRequested, this, &QDialog::accept);
    rebuild();
}

// Safe to repeat at any time from the view model's signal: it takes all it shows from the view
// model and keeps no state of its own beyond m_body.
void UpdateCheckSheet::rebuild() {
    m_headerIcon->setPixmap(symbolIcon(m_viewModel->headerIcon(), *style()).pixmap(36, 36));
    m_headerTitle->setText(m_viewModel->headerTitle());
    if (m_body) {
        // Deletion is put off because the rebuild can be set off by a click on a button inside
        // this body, whose signal is then still being delivered. Losing its parent takes the old
        // body out of the slot at once, so the new one never shares it.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // Null when there is nothing to show yet; the next rebuild then has no old body to remove.
    m_body = buildBody();
    if (m_body)
        m_bodySlot->addWidget(m_body);
    buildFooter();
}

// Returns a new widget without a parent, which rebuild() hands to the body slot, or null before
// any check has begun. Optional values from the view model decide which rows appear, so a missing
// one leaves no gap or empty caption.
QWidget* UpdateCheckSheet::buildBody() {
    const UpdateCheckViewModel& vm = *m_viewModel;
    if (vm.phase() == UpdateCheckViewModel::Phase::nothingYet)
        return nullptr;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("updateBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    switch (vm.phase()) {
    // Already handled by the early return; named here so that the switch covers the phase too.
    case UpdateCheckViewModel::Phase::nothingYet:
        break;
    case UpdateCheckViewModel::Phase::checking: {
        auto* spinner = new QProgressBar;
        // A range of 0 to 0 turns the bar into a busy indicator, as the progress of the check is
        // not measured.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(60, 8);
        auto* line = plainLabel(vm.checkingLine(), QStringLiteral("checkingLine"));
        line->setForegroundRole(QPalette::PlaceholderText);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 18, 0, 18);
        row->setSpacing(12);
        row->addWidget(spinner);
        row->addWidget(line, 1);
        column->addLayout(row);
        break;
    }
    case UpdateCheckViewModel::Phase::upToDate: {
        column->addWidget(plainLabel(QStringLiteral("You're running the latest release of Quillfen Finance Manager."),
                                     QStringLiteral("upToDateLine")));
        if (const auto title = vm.taxSupplementTitle()) {
            auto* notice = new QFrame;
            notice->setObjectName(QStringLiteral("taxSupplementNotice"));
            // The selector names the frame by its object name, so the tint and the rounded corners
            // do not spread to the labels inside. The name set above must stay the same as the one
            // here.
            notice->setStyleSheet(QStringLiteral("#taxSupplementNotice { background: rgba(10, 100, 220, 20); "
                                                 "border-radius: 8px; }"));
            auto* icon = new QLabel;
            icon->setPixmap(symbolIcon(QStringLiteral("building.columns.fill"), *style()).pixmap(20, 20));
            auto* heading = plainLabel(*title, QStringLiteral("taxSupplementTitle"));
            QFont headingFont = heading->font();
            headingFont.setWeight(QFont::DemiBold);
            heading->setFont(headingFont);
            auto* hint = plainLabel(
                QStringLiteral("Install the standalone .ledratax file from Tax Hub \u2192 Optimizer & Brackets."),
                QStringLiteral("taxSupplementHint"), 0.85);
            hint->setForegroundRole(QPalette::PlaceholderText);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(heading);
            texts->addWidget(hint);
            auto* row = new QHBoxLayout(notice);
            row->setContentsMargins(10, 10, 10, 10);
            row->setSpacing(10);
            row->addWidget(icon);
            row->addLayout(texts, 1);
            // The notice and its hint appear even without an address; only the button depends on
            // it, since it would have nothing to open.
            if (vm.taxTableAddress()) {
                auto* get = footerButton(QStringLiteral("Get .ledratax\u2026"), QStringLiteral("getTaxTableButton"));
                connect(get, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::openTaxTable);
                row->addWidget(get);
            }
            column->addWidget(notice);
        }
        break;
    }
    case UpdateCheckViewModel::Phase::updateAvailable: {
        auto* title = plainLabel(vm.availableVersionTitle().value_or(QString()), QStringLiteral("versionTitle"));
        QFont titleFont = title->font();
        titleFont.setBold(true);
        title->setFont(titleFont);
        setTextColor(*title, kGreen);
        auto* row = new QHBoxLayout;
        auto* sparkles = new QLabel;
        sparkles->setPixmap(symbolIcon(QStringLiteral("sparkles"), *style()).pixmap(16, 16));
        row->addWidget(sparkles);
        row->addWidget(title, 1);
        if (const auto released = vm.releasedLine()) {
            auto* date = plainLabel(*released, QStringLiteral("releasedLabel"), 0.85);
            // plainLabel turns wrapping on. Off again here, the date stays on one line at its
            // natural width while the title takes the rest and wraps.
            date->setWordWrap(false);
            date->setForegroundRole(QPalette::PlaceholderText);
            row->addWidget(date);
        }
        column->addLayout(row);
        if (const auto notes = vm.releaseNotes()) {
            // A plain-text editor, read-only: selectable, scrollable, and unable to show markup.
            auto* box = new QPlainTextEdit;
            box->setObjectName(QStringLiteral("releaseNotes"));
            box->setReadOnly(true);
            box->setPlainText(*notes);
            // The sheet is 340 high with margins of 22 above and below, which leaves 296 for
            // header, body and footer together. Longer notes scroll inside the box instead of
            // pushing the footer out.
            box->setMaximumHeight(150);
            box->setFrameShape(QFrame::NoFrame);
            box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(128, 128, 128, 20); "
                                              "border-radius: 8px; padding: 10px; }"));
            column->addWidget(box);
        }
        if (const auto checksum = vm.checksum()) {
            auto* caption = plainLabel(QStringLiteral("SHA-256 Checksum"), QStringLiteral("checksumCaption"), 0.75);
            QFont captionFont = caption->font();
            captionFont.setWeight(QFont::DemiBold);
            caption->setFont(captionFont);
            caption->setForegroundRole(QPalette::PlaceholderText);
            auto* value = plainLabel(*checksum, QStringLiteral("checksumValue"));
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            // The system's fixed-width font comes with a size of its own; this brings it to the
            // caption's, 0.75 of the default.
            mono.setPointSizeF(caption->font().pointSizeF());
            value->setFont(mono);
            value->setForegroundRole(QPalette::PlaceholderText);
            // Lets the user select and copy the checksum to compare it with that of a downloaded
            // file.
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto* block = new QVBoxLayout;
            block->setSpacing(2);
            block->addWidget(caption);
            block->addWidget(value);
            column->addLayout(block);
        }
        break;
    }
    case UpdateCheckViewModel::Phase::failed: {
        column->setSpacing(8);
        auto* heading =
            plainLabel(QStringLiteral("Could not check for updates right now."), QStringLiteral("failureHeading"));
        QFont headingFont = heading->font();
        headingFont.setWeight(QFont::Medium);
        heading->setFont(headingFont);
        auto* message = plainLabel(vm.failureMessage().value_or(QString()), QStringLiteral("failureMessage"), 0.85);
        message->setForegroundRole(QPalette::PlaceholderText);
        // The marker becomes the shortcut as the platform writes it, such as Ctrl+, on Windows.
        // The percent sign in "100% offline" is left alone by arg(), because no digit follows it.
        auto* hint = plainLabel(QStringLiteral("Quillfen works 100% offline. You can retry anytime or disable "
                                               "automatic startup checks in Settings (%1).")
                                    .arg(QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText)),
                                QStringLiteral("failureHint"), 0.75);
        hint->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(heading);
        column->addWidget(message);
        column->addWidget(hint);
        break;
    }
    }
    return body;
}

// Runs on each rebuild, first emptying the footer and then filling it for the current state. The
// layout itself stays.
void UpdateCheckSheet::buildFooter() {
    // takeAt(0) shifts the remaining items down and returns null once none is left, which ends the
    // loop. The item taken is ours to delete, but its widget is not deleted with it; a stretch has
    // no widget, so only its item goes.
    while (QLayoutItem* item = m_footer->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            // Put off for the same reason as with the body: the button just clicked may be the one
            // that caused this rebuild.
            widget->deleteLater();
        }
        delete item;
    }
    // Both branches below must set this, as it is used without a check after them.
    QPushButton* primary = nullptr;
    // The buttons that close the sheet sit in the platform's order; the others stay at the left.
    auto* box = new QDialogButtonBox;
    box->setObjectName(QStringLiteral("buttonBox"));
    if (m_viewModel->offersUpdate()) {
        auto* skip = footerButton(QStringLiteral("Skip This Version"), QStringLiteral("skipVersionButton"));
        auto* later = footerButton(QStringLiteral("Later"), QStringLiteral("laterButton"));
        primary = footerButton(QStringLiteral("Open Download Page\u2026"), QStringLiteral("openDownloadButton"));
        connect(skip, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::skipThisVersion);
        connect(later, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::later);
        connect(primary, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::openDownloadPage);
        m_footer->addWidget(skip);
        m_footer->addStretch();
        // The role only decides where the button stands. The box's own accepted and rejected
        // signals are not connected, so the click handlers above do all the work.
        box->addButton(later, QDialogButtonBox::RejectRole);
    } else {
        auto* again = footerButton(QStringLiteral("Check Again"), QStringLiteral("checkAgainButton"));
        // Fixed at the time of building; it follows the view model because each change builds the
        // button anew.
        again->setEnabled(m_viewModel->canCheckAgain());
        primary = footerButton(QStringLiteral("Close"), QStringLiteral("closeButton"));
        connect(again, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::checkAgain);
        connect(primary, &QPushButton::clicked, m_viewModel, &UpdateCheckViewModel::close);
        m_footer->addWidget(again);
        m_footer->addStretch();
    }
    // Enter presses this button. It has to be set on each rebuild, since the former default button
    // went with the old footer.
    primary->setDefault(true);
    box->addButton(primary, QDialogButtonBox::AcceptRole);
    m_footer->addWidget(box);
}

} // namespace quillfen
