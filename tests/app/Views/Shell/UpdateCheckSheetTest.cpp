/*
 * Drives the update sheet through a real AppState and reads back what its widgets show. A check
 * starts in checkForUpdates, but the environment only stores its finisher, so the test chooses
 * when it ends and with which outcome. Tests go through makeState, then usually finishCheck, then
 * showSheet, and after that look widgets up by object name. The sheet is built on a reference to
 * the state, and both share the fixture's preferences, finishers and recorded addresses, so the
 * state must not be replaced under a living sheet.
 */
#include "Views/Shell/UpdateCheckSheet.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Models/Values/LocalDate.h"
#include "ViewModels/Shell/UpdateCheckViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::RemoteVersionManifest;
using quillfen::UpdateCheckOutcome;
using quillfen::UpdateCheckSheet;

// Lets gtest print a QString as readable text when a comparison fails. It has to stay in the
// global namespace: QString lives there, and argument-dependent lookup would not find an overload
// inside the unnamed namespace below.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Holds tags as well as a line break, so a widget that took it for rich text would hand back
// something else.
const QString kNotes = QStringLiteral("<b>Faster</b> search\n<a href=\"https://evil.example\">Details</a>");

// Fills each field the offer can display and leaves the tax fields empty. The address is a
// parameter so that a test can vary it alone. Designated initializers must keep the order in which
// the struct declares its fields.
RemoteVersionManifest fullManifest(const QString& downloadURL = QStringLiteral("https://quillfen.example/download")) {
    return {.version = QStringLiteral("1.3.0"),
            .build = 12,
            .releaseDate = QStringLiteral("2026-03-01"),
            .downloadURL = downloadURL,
            .releaseNotes = kNotes,
            .sha256 = QStringLiteral("9f86d081884c7d65"),
            .latestTaxTableYear = std::nullopt,
            .taxTableURL = std::nullopt};
}

// Takes the manifest by value and moves it into the outcome, so a caller may pass a temporary or a
// local it still needs.
UpdateCheckOutcome available(RemoteVersionManifest manifest) {
    return UpdateCheckOutcome::updateAvailable({std::move(manifest), QStringLiteral("1.2.0"), 7});
}

// The two optionals are independent: a year without an address, and an address without a year, are
// both cases tested below.
UpdateCheckOutcome upToDate(std::optional<int> taxYear, std::optional<QUrl> taxTable) {
    return UpdateCheckOutcome::upToDate(
        {QStringLiteral("1.2.0"), 7, QStringLiteral("1.2.0"), taxYear, std::move(taxTable)});
}

// An AppState without a vault whose update checks finish when the test says, and whose opener
// records addresses instead of opening them.
class UpdateCheckSheetTest : public testing::Test {
protected:
    // Can be called repeatedly in one test. The sheet goes first because it refers to the state
    // about to be destroyed. Preferences and stored finishers outlive the state, so a finisher
    // left from an earlier state is still in the vector.
    void makeState() {
        m_sheet.reset();
        // The first callback drops the function it is given, so nothing the state schedules
        // through it ever runs.
        m_state = std::make_unique<AppState>(
            m_preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                 [this](int, std::function<void(const UpdateCheckOutcome&)> finished) {
                                                     // Keeping the finisher without calling it leaves the
                                                     // check running until the test calls it.
                                                     m_finishers.push_back(std::move(finished));
                                                 },
                                                 quillfen::ExternalOpener([this](const QUrl& url) {
                                                     m_opened.push_back(url);
                                                     return true;
                                                 }), {}});
    }
    // Starting comes before finishing: checkForUpdates is what stores the finisher, so back() is
    // the one belonging to this check. It also works while a sheet is open, which then has to
    // follow the new outcome.
    void finishCheck(const UpdateCheckOutcome& outcome) {
        m_state->checkForUpdates(true);
        m_finishers.back()(outcome);
    }
    // Needs makeState first. The returned reference holds until the next showSheet or makeState.
    UpdateCheckSheet& showSheet() {
        m_sheet = std::make_unique<UpdateCheckSheet>(*m_state);
        m_sheet->show();
        return *m_sheet;
    }
    // Gives null for a widget that does not exist and for one that is hidden, so an "absent"
    // expectation accepts either. isVisible() also needs each parent to be visible, so a sheet
    // that has closed shows nothing.
    QWidget* shown(const char* name) {
        // Widgets added to a shown sheet appear on the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QWidget* widget = m_sheet->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible() ? widget : nullptr;
    }
    // A missing label yields a marker text, so the caller's comparison fails readably instead of
    // crashing. Each label read through here is also checked to be plain text, which keeps markup
    // in a version or server message from being rendered.
    QString text(const char* name) {
        auto* label = qobject_cast<QLabel*>(shown(name));
        if (!label)
            return QStringLiteral("<not shown>");
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        return label->text();
    }
    // Null when the widget is missing, hidden or not a push button; qobject_cast passes null
    // through.
    QPushButton* button(const char* name) { return qobject_cast<QPushButton*>(shown(name)); }

    // Members are destroyed in reverse order, and this order relies on it: the sheet goes before
    // its state, the state before the vectors its callbacks write to and the preferences it refers
    // to, and the directory holding the preferences file goes last.
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    std::vector<std::function<void(const UpdateCheckOutcome&)>> m_finishers;
    std::vector<QUrl> m_opened;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<UpdateCheckSheet> m_sheet;
};

TEST_F(UpdateCheckSheetTest, EachStateShowsItsHeaderBodyAndFooter) {
    // Only the version and the address are filled. Missing data comes in two forms, empty strings
    // for date and notes and nullopt for build and checksum, and in both the matching widget or
    // text must be left out: "Version 1.3.0" with no build after it.
    RemoteVersionManifest minimal{.version = QStringLiteral("1.3.0"),
                                  .build = std::nullopt,
                                  .releaseDate = QString(),
                                  .downloadURL = QStringLiteral("https://quillfen.example/download"),
                                  .releaseNotes = QString(),
                                  .sha256 = std::nullopt,
                                  .latestTaxTableYear = std::nullopt,
                                  .taxTableURL = std::nullopt};
    const QUrl taxTable(QStringLiteral("https://quillfen.example/tax/2027.ledratax"));
    // One row of the table. A null outcome means no check has finished yet. Buttons are only
    // checked for being there, so one that must not appear has to be listed under absent.
    struct Case {
        const char* name;
        std::optional<UpdateCheckOutcome> outcome;
        bool checkRunning;
        QString title;
        std::vector<std::pair<const char*, QString>> texts;
        std::vector<const char*> absent;
        std::vector<const char*> buttons;
    };
    const std::vector<Case> cases = {
        {"nothing yet",
         std::nullopt,
         false,
         QStringLiteral("Check for Updates"),
         {},
         {"updateBody"},
         {"checkAgainButton", "closeButton"}},
        {"checking over an earlier failure",
         UpdateCheckOutcome::failed(QStringLiteral("offline")),
         true,
         QStringLiteral("Checking for Updates\u2026"),
         {{"checkingLine", QStringLiteral("Checking updates.quillfen.app/versions/quillfen.json\u2026")}},
         {"failureMessage"},
         {"closeButton"}},
        {"up to date",
         upToDate(std::nullopt, taxTable),
         false,
         QStringLiteral("Quillfen is Up to Date"),
         {{"upToDateLine", QStringLiteral("You're running the latest release of Quillfen Finance Manager.")}},
         {"taxSupplementNotice"},
         {"checkAgainButton", "closeButton"}},
        {"newer tax tables",
         upToDate(2027, taxTable),
         false,
         QStringLiteral("Quillfen is Up to Date"),
         {{"taxSupplementTitle", QStringLiteral("2027 IRS Tax Table Supplement Available")}},
         {},
         {"getTaxTableButton", "checkAgainButton", "closeButton"}},
        {"newer tax tables without an address",
         upToDate(2027, std::nullopt),
         false,
         QStringLiteral("Quillfen is Up to Date"),
         {{"taxSupplementTitle", QStringLiteral("2027 IRS Tax Table Supplement Available")}},
         {"getTaxTableButton"},
         {"checkAgainButton", "closeButton"}},
        {"update available",
         available(fullManifest()),
         false,
         QStringLiteral("A New Version of Quillfen is Available"),
         {{"versionTitle", QStringLiteral("Version 1.3.0 (Build 12)")},
          {"releasedLabel", QStringLiteral("Released 3/1/2026")},
          {"checksumValue", QStringLiteral("9f86d081884c7d65")}},
         {"checkAgainButton"},
         {"skipVersionButton", "laterButton", "openDownloadButton"}},
        {"update with a bare manifest",
         available(minimal),
         false,
         QStringLiteral("A New Version of Quillfen is Available"),
         {{"versionTitle", QStringLiteral("Version 1.3.0")}},
         {"releasedLabel", "releaseNotes", "checksumValue"},
         {"skipVersionButton", "laterButton", "openDownloadButton"}},
        {"failed",
         UpdateCheckOutcome::failed(QStringLiteral("Update server returned HTTP 503.")),
         false,
         QStringLiteral("Update Check Unavailable"),
         {{"failureHeading", QStringLiteral("Could not check for updates right now.")},
          {"failureMessage", QStringLiteral("Update server returned HTTP 503.")}},
         {},
         {"checkAgainButton", "closeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeState();
        if (c.outcome)
            finishCheck(*c.outcome);
        // This second check is never finished, so the sheet opens while it runs and the earlier
        // failure is still on record. The running check must win: its row expects the checking
        // line and no failure message.
        if (c.checkRunning)
            m_state->checkForUpdates(true);
        UpdateCheckSheet& sheet = showSheet();
        EXPECT_EQ(sheet.size(), UpdateCheckSheet::kSize);
        EXPECT_EQ(text("headerTitle"), c.title);
        EXPECT_EQ(text("currentVersionLabel"), quillfen::UpdateCheckViewModel::currentVersionLine());
        for (const auto& [name, expected] : c.texts)
            EXPECT_EQ(text(name), expected) << name;
        for (const char* name : c.absent)
            EXPECT_EQ(shown(name), nullptr) << name;
        for (const char* name : c.buttons)
            EXPECT_NE(button(name), nullptr) << name;
        // An offered update has no such button, so the check is made only where it is shown. While
        // a check runs, it must be disabled.
        if (QPushButton* again = button("checkAgainButton")) {
            EXPECT_EQ(again->isEnabled(), !c.checkRunning);
        }
        // The default button is the one Enter presses: Close where the sheet has it, otherwise the
        // download button.
        EXPECT_TRUE((button("closeButton") ? button("closeButton") : button("openDownloadButton"))->isDefault());
    }
}

TEST_F(UpdateCheckSheetTest, ReleaseNotesAreShownAsTheyAreWithoutMarkup) {
    makeState();
    finishCheck(available(fullManifest()));
    showSheet();
    auto* notes = qobject_cast<QPlainTextEdit*>(shown("releaseNotes"));
    ASSERT_NE(notes, nullptr);
    // Had the notes been set as HTML, toPlainText() would return them without their tags and the
    // comparison would fail.
    EXPECT_EQ(notes->toPlainText(), kNotes);
    EXPECT_TRUE(notes->isReadOnly());
}

TEST_F(UpdateCheckSheetTest, OnlyAnHttpsDownloadAddressIsOpenedAndTheSheetClosesEitherWay) {
    struct Case {
        QString address;
        bool opens;
    };
    for (const Case& c :
         {Case{QStringLiteral("https://quillfen.example/download"), true},
          Case{QStringLiteral("http://quillfen.example/download"), false},
          Case{QStringLiteral("javascript:alert(1)"), false}, Case{QStringLiteral("file:///usr/bin/xterm"), false},
          Case{QStringLiteral("not an address"), false}}) {
        SCOPED_TRACE(c.address.toStdString());
        // The list belongs to the fixture, so the https address from the first row would otherwise
        // still be there for the rows that expect nothing opened.
        m_opened.clear();
        makeState();
        finishCheck(available(fullManifest(c.address)));
        UpdateCheckSheet& sheet = showSheet();
        // The button is there for a refused address too; the refusal happens on the click.
        button("openDownloadButton")->click();
        EXPECT_EQ(m_opened, c.opens ? std::vector<QUrl>{QUrl(c.address)} : std::vector<QUrl>{});
        EXPECT_FALSE(sheet.isVisible());
        // A refused address is dropped silently, with no error left on the state.
        EXPECT_EQ(m_state->errorMessage(), std::nullopt);
    }
}

TEST_F(UpdateCheckSheetTest, TheTaxTableOpensWithTheSheetStayingOpenAndSkipRemembersTheVersion) {
    makeState();
    const QUrl taxTable(QStringLiteral("https://quillfen.example/tax/2027.ledratax"));
    finishCheck(upToDate(2027, taxTable));
    UpdateCheckSheet& sheet = showSheet();
    button("getTaxTableButton")->click();
    EXPECT_EQ(m_opened, std::vector<QUrl>{taxTable});
    EXPECT_TRUE(sheet.isVisible());

    // This check starts and ends under the open sheet, which must turn from the tax table notice
    // to the offer without being shown again.
    finishCheck(available(fullManifest()));
    button("skipVersionButton")->click();
    EXPECT_EQ(m_preferences.skippedVersion(), QStringLiteral("1.3.0"));
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(UpdateCheckSheetTest, CheckAgainFollowsTheNewCheckToItsOutcome) {
    makeState();
    finishCheck(UpdateCheckOutcome::failed(QStringLiteral("The network is unreachable.")));
    UpdateCheckSheet& sheet = showSheet();
    button("checkAgainButton")->click();
    // One finisher comes from finishCheck and one from the click, so the click started exactly one
    // check.
    EXPECT_EQ(m_finishers.size(), 2u);
    EXPECT_EQ(text("headerTitle"), QStringLiteral("Checking for Updates\u2026"));
    EXPECT_FALSE(button("checkAgainButton")->isEnabled());
    // Calls the stored finisher directly, since finishCheck would start a third check instead of
    // ending the second.
    m_finishers.back()(upToDate(std::nullopt, std::nullopt));
    EXPECT_EQ(text("headerTitle"), QStringLiteral("Quillfen is Up to Date"));
    EXPECT_TRUE(button("checkAgainButton")->isEnabled());
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(UpdateCheckSheetTest, Screenshot) {
    makeState();
    finishCheck(available(fullManifest()));
    UpdateCheckSheet& sheet = showSheet();
    // Lets pending layout and paint work run before the picture is taken.
    QCoreApplication::processEvents();
    // The picture is of the offered update.
    EXPECT_EQ(text("headerTitle"), QStringLiteral("A New Version of Quillfen is Available"));
    EXPECT_EQ(text("versionTitle"), QStringLiteral("Version 1.3.0 (Build 12)"));
    EXPECT_NE(button("openDownloadButton"), nullptr);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the saving is checked; the picture is not compared with another.
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/update-check-sheet.png")));
}

} // namespace
