// Names written right to left (Arabic, Hebrew) in a window laid out left to right: shortened, they
// give way at their end, which is their left side; whole or not, they start at the left, as every
// name of a list does; a window title keeps its parts in order around one. The shared widgets and
// the lists that draw their own rows (the workbench's statement rows and sidebar, the search's
// hits, the forecast's account chips, the lines under a bill's name) all do so.

#include "Views/Common/NameDirection.h"
#include "Views/Common/NameItemDelegate.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/NamePicker.h"

#include "AppTestSupport.h"
#include "BillsTestSupport.h"
#include "ViewModels/Import/BatchSidebarListModel.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "ViewModels/Import/StatementRowsTableModel.h"
#include "ViewModels/Vault/GlobalSearchHitModel.h"
#include "Views/Bills/BillsAndDepositsView.h"
#include "Views/Bills/CashFlowForecastView.h"
#include "Views/Import/BatchSidebarDelegate.h"
#include "Views/Import/StatementRowDelegate.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Vault/GlobalSearchHitDelegate.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace ledra::literals;

namespace {

// Whether a pixel is ink: well darker than the background the text is drawn on.
bool isInk(QRgb pixel, int background) { return qGray(pixel) < background - 90; }

// The first and last columns of `room` holding ink, and how many of its rows hold ink within a band
// of columns.
struct Ink {
    const QImage& image;
    QRect room;
    int background = qGray(image.pixel(room.topLeft()));

    [[nodiscard]] bool column(int x) const {
        for (int y = room.top(); y <= room.bottom(); ++y)
            if (isInk(image.pixel(x, y), background))
                return true;
        return false;
    }
    [[nodiscard]] int left() const {
        for (int x = room.left(); x <= room.right(); ++x)
            if (column(x))
                return x;
        return -1;
    }
    [[nodiscard]] int right() const {
        for (int x = room.right(); x >= room.left(); --x)
            if (column(x))
                return x;
        return -1;
    }
    [[nodiscard]] int rowsIn(int from, int to) const {
        int rows = 0;
        for (int y = room.top(); y <= room.bottom(); ++y) {
            bool inked = false;
            for (int x = std::max(from, room.left()); x <= std::min(to, room.right()) && !inked; ++x)
                inked = isInk(image.pixel(x, y), background);
            rows += inked ? 1 : 0;
        }
        return rows;
    }
};

// The ellipsis alone in `font`: how wide its ink is and how many rows its dots take.
std::pair<int, int> ellipsisInk(const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(QChar(0x2026)) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + metrics.ascent(), QString(QChar(0x2026)));
    painter.end();
    const Ink ink{image, image.rect()};
    return {ink.right() - ink.left() + 1, ink.rowsIn(ink.left(), ink.right())};
}

// A name shown by one of the shared widgets, at a width: the picture and the part of it the text is
// drawn in.
struct Shown {
    QImage image;
    QRect room;
};
using Show = std::function<Shown(const QString& name, int width)>;

Shown byLabel(const QString& name, int width) {
    quillfen::NameLabel label(name);
    label.resize(width, label.sizeHint().height());
    label.show();
    QCoreApplication::processEvents();
    return {label.grab().toImage(), label.contentsRect()};
}

Shown byPicker(const QString& name, int width) {
    quillfen::NamePicker picker;
    picker.addItem(name);
    picker.resize(width, picker.sizeHint().height());
    picker.show();
    QCoreApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.subControls = QStyle::SC_All;
    const QRect field =
        picker.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker);
    return {picker.grab().toImage(), field.adjusted(1, 1, -1, -1)};
}

Shown byList(const QString& name, int width) {
    QTreeWidget list;
    list.setHeaderHidden(true);
    list.setRootIsDecorated(false);
    list.setItemDelegate(new quillfen::NameItemDelegate(&list));
    list.setFrameShape(QFrame::NoFrame);
    (void)new QTreeWidgetItem(&list, QStringList{name});
    list.resize(width, 60);
    list.show();
    QCoreApplication::processEvents();
    const QRect row = list.visualItemRect(list.topLevelItem(0)) & list.viewport()->rect();
    return {list.viewport()->grab().toImage(), row.adjusted(1, 1, -1, -1)};
}

// One row of a list that draws its rows itself: the item `fill` makes, in `column` (those before it
// hidden), drawn by the list's delegate in a row `width` wide and two lines tall.
struct DrawnRow {
    QStandardItemModel model;
    QTableView view;

    [[nodiscard]] QRect cell() const { return view.visualRect(model.index(0, model.columnCount() - 1)); }
    [[nodiscard]] Shown shown() const { return {view.viewport()->grab().toImage(), cell().adjusted(1, 1, -1, -1)}; }
};
using MakeDelegate = std::function<QAbstractItemDelegate*(QObject* parent)>;
using Fill = std::function<void(QStandardItem& item)>;

std::unique_ptr<DrawnRow> drawnRow(const MakeDelegate& delegate, int column, const Fill& fill, int width) {
    auto row = std::make_unique<DrawnRow>();
    row->model.setColumnCount(column + 1);
    auto* item = new QStandardItem;
    fill(*item);
    row->model.setItem(0, column, item);
    QTableView& view = row->view;
    view.setModel(&row->model);
    view.setItemDelegate(delegate(&view));
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.setWordWrap(false);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int before = 0; before < column; ++before)
        view.setColumnHidden(before, true);
    view.setColumnWidth(column, width);
    const int height = 2 * QFontMetrics(view.font()).height() + 14;
    view.setRowHeight(0, height);
    view.resize(width, height);
    view.show();
    QCoreApplication::processEvents();
    return row;
}

// The workbench's statement rows: a payee, with its memo under it when it has one.
std::unique_ptr<DrawnRow> statementRow(const QString& payee, const QString& memo, int width) {
    return drawnRow([](QObject* parent) { return new quillfen::StatementRowDelegate(parent); },
                    static_cast<int>(quillfen::StatementRowsTableModel::Column::payee),
                    [&](QStandardItem& item) {
                        item.setText(payee);
                        item.setData(memo, quillfen::StatementRowsTableModel::MemoRole);
                        item.setData(true, quillfen::StatementRowsTableModel::IsIncludedRole);
                    },
                    width);
}

// A hit of the search over the whole vault: its name over its subtitle, no kind, date or amount.
std::unique_ptr<DrawnRow> searchHit(const QString& title, const QString& subtitle, int width) {
    return drawnRow([](QObject* parent) { return new quillfen::GlobalSearchHitDelegate(parent); }, 0,
                    [&](QStandardItem& item) {
                        item.setText(title);
                        item.setData(subtitle, quillfen::GlobalSearchHitModel::SubtitleRole);
                    },
                    width);
}

// A statement file in the workbench's sidebar.
std::unique_ptr<DrawnRow> sidebarEntry(const QString& fileName, int width) {
    return drawnRow([](QObject* parent) { return new quillfen::BatchSidebarDelegate(parent); }, 0,
                    [&](QStandardItem& item) {
                        item.setText(fileName);
                        item.setData(true, quillfen::BatchSidebarListModel::IsIncludedRole);
                        item.setData(
                            static_cast<int>(quillfen::PDFStatementWorkbenchModel::SidebarStatusKind::noBalance),
                            quillfen::BatchSidebarListModel::StatusKindRole);
                    },
                    width);
}

// A blank line beside the name (a memo, a title of one space), so that only the name is ink.
const QString kBlank = QStringLiteral(" ");

// A Latin name each list draws where its names start.
const QString kLatinName = QStringLiteral("Household");

// What `show` draws, its room starting where a Latin name it draws starts: the leading edge of a
// list whose rows hold more than a name (margins, an icon's column).
Show startingWhereNamesStart(Show show) {
    return [show = std::move(show)](const QString& name, int width) {
        Shown shown = show(name, width);
        const Shown latin = show(kLatinName, width);
        const int start = Ink{latin.image, latin.room}.left();
        EXPECT_GE(start, 0) << "no Latin name drawn";
        shown.room.setLeft(std::max(shown.room.left(), start - 1));
        return shown;
    };
}

// The forecast's account chips, one for each name, as the forecast shows them: cards, which a
// forecast with a checking account leaves out until chosen, so that their names are drawn in the
// text's own colour.
struct ForecastChips {
    quillfen::testing::AppStateFixture fixture;
    std::unique_ptr<quillfen::CashFlowForecastView> view;

    explicit ForecastChips(const QStringList& names) {
        (void)fixture.addAccount(QStringLiteral("Cash"), ledra::AccountType::checking, 80_dollars);
        for (const QString& name : names)
            (void)fixture.addAccount(name, ledra::AccountType::creditCard, {});
        EXPECT_TRUE(fixture.waitForAccounts(static_cast<size_t>(names.size()) + 1));
        view = std::make_unique<quillfen::CashFlowForecastView>(fixture.state(), fixture.vault());
        view->resize(1000, 700);
        view->show();
        QCoreApplication::processEvents();
    }
    // The chip of `name` at `width`, its icon blank, so that only its name is ink.
    [[nodiscard]] QToolButton* chip(const QString& name, int width) const {
        for (QToolButton* chip : view->findChildren<QToolButton*>(QStringLiteral("accountChip"))) {
            if (chip->accessibleName() != name)
                continue;
            QPixmap blank(chip->iconSize());
            blank.fill(Qt::transparent);
            chip->setIcon(QIcon(blank));
            chip->resize(width, chip->height());
            return chip;
        }
        ADD_FAILURE() << "no chip for " << name.toStdString();
        return nullptr;
    }
    // The chip as it shows on the page: on the page's background, which it does not fill itself.
    [[nodiscard]] Shown shown(const QString& name, int width) const {
        QToolButton* found = chip(name, width);
        if (!found)
            return {QImage(1, 1, QImage::Format_RGB32), QRect(0, 0, 1, 1)};
        QImage image(found->size(), QImage::Format_RGB32);
        image.fill(view->palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.drawPixmap(0, 0, found->grab());
        painter.end();
        return {image, found->rect().adjusted(4, 4, -4, -4)};
    }
};

// Through the name label, the picker of names and a list's rows, and through the lists that draw
// their rows themselves, for a table of names: a name too long for its room ends in an ellipsis at
// its end, on the left of one written right to left (its first letter at the right), on the right
// of one written left to right; a name that fits starts at the left edge of its room, where a Latin
// name starts, whichever way it is written.
TEST(RightToLeftNamesTest, ANameGivesWayAtItsEndAndStartsAtTheLeadingEdge) {
    const struct {
        const char* name;
        QString text;
        bool rightToLeft;
    } names[] = {
        {"Hebrew", QStringLiteral("חשבון עו״ש משפחתי בבנק הפועלים סניף רמת גן"), true},
        {"Arabic", QStringLiteral("حساب التوفير العائلي في البنك الأهلي التجاري"), true},
        {"Arabic with a Latin word", QStringLiteral("حساب Quillfen للعائلة في البنك الأهلي"), true},
        {"Latin", QStringLiteral("Household Everyday Joint Checking Account"), false},
    };
    QStringList chipNames{kLatinName};
    for (const auto& name : names)
        chipNames << name.text;
    const ForecastChips chips(chipNames);
    // What a list's row takes besides its name (margins, an icon's column, a badge) and what a
    // heavier font adds, for the whole name to fit.
    constexpr int kRowBesides = 160;
    const struct {
        const char* name;
        Show show;
        int besides = 0;
        // The size of the list's type against the application's: a memo's or a subtitle's is smaller.
        double type = 1.0;
    } widgets[] = {
        {"name label", byLabel},
        {"name picker", byPicker},
        {"list row", byList},
        {"workbench's payee",
         startingWhereNamesStart([](const QString& name, int width) { return statementRow(name, {}, width)->shown(); }),
         kRowBesides},
        {"workbench's payee over a memo", startingWhereNamesStart([](const QString& name, int width) {
             return statementRow(name, kBlank, width)->shown();
         }),
         kRowBesides},
        {"workbench's memo", startingWhereNamesStart([](const QString& name, int width) {
             return statementRow(kBlank, name, width)->shown();
         }),
         kRowBesides, 0.8},
        {"search hit",
         startingWhereNamesStart([](const QString& name, int width) { return searchHit(name, {}, width)->shown(); }),
         kRowBesides},
        {"search hit's subtitle", startingWhereNamesStart([](const QString& name, int width) {
             return searchHit(kBlank, name, width)->shown();
         }),
         kRowBesides, 0.85},
        {"forecast's account chip",
         startingWhereNamesStart([&chips](const QString& name, int width) { return chips.shown(name, width); }),
         kRowBesides},
    };
    // Every list's rows, shortened and whole, side by side.
    std::vector<std::pair<QImage, QImage>> drawn;
    for (const auto& widget : widgets) {
        QFont type = QApplication::font();
        type.setPointSizeF(type.pointSizeF() * widget.type);
        const auto [ellipsisWidth, dotRows] = ellipsisInk(type);
        ASSERT_GT(ellipsisWidth, 0);
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(widget.name) + ", " + name.name);
            const int whole = QFontMetrics(QApplication::font()).horizontalAdvance(name.text);

            const Shown cut = widget.show(name.text, static_cast<int>(180 * widget.type));
            const Ink ink{cut.image, cut.room};
            ASSERT_GE(ink.left(), 0) << "nothing drawn";
            // The dots take a few rows; a letter takes many.
            const int atLeft = ink.rowsIn(ink.left(), ink.left() + ellipsisWidth - 1);
            const int atRight = ink.rowsIn(ink.right() - ellipsisWidth + 1, ink.right());
            const int ellipsisSide = name.rightToLeft ? atLeft : atRight;
            const int letterSide = name.rightToLeft ? atRight : atLeft;
            EXPECT_LE(ellipsisSide, dotRows + 1) << "no ellipsis at the name's end";
            EXPECT_GT(letterSide, dotRows + 2) << "no letter at the name's start";

            const Shown fits = widget.show(name.text, whole + 120 + widget.besides);
            const Ink wholeInk{fits.image, fits.room};
            EXPECT_LE(wholeInk.left() - fits.room.left(), 4) << "not at the leading edge";
            EXPECT_GE(fits.room.right() - wholeInk.right(), 60) << "not at the leading edge";

            drawn.emplace_back(cut.image, fits.image);
        }
    }
    int width = 0;
    int height = 0;
    for (const auto& [shortened, whole] : drawn) {
        width = std::max(width, shortened.width() + 20 + whole.width());
        height += std::max(shortened.height(), whole.height()) + 4;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 0;
    for (const auto& [shortened, whole] : drawn) {
        painter.drawImage(0, y, shortened);
        painter.drawImage(shortened.width() + 20, y, whole);
        y += std::max(shortened.height(), whole.height()) + 4;
    }
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/right-to-left-names.png")));
}

// The x at which the layout draws the character at `position` of its text.
qreal xOf(const QTextLayout& layout, int position) { return layout.lineAt(0).cursorToX(position); }

std::unique_ptr<QTextLayout> laidOut(const QString& text, Qt::LayoutDirection direction) {
    auto layout = std::make_unique<QTextLayout>(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->beginLayout();
    (void)layout->createLine();
    layout->endLayout();
    return layout;
}

// A name of Arabic words about a Latin one reads from the right, the Latin word in its middle, in a
// line laid out left to right; and the window's title, read in the direction of its first letter
// as a window manager reads it, keeps the account's name before the vault's.
TEST(RightToLeftNamesTest, ANameKeepsItsWordsInOrderAndTheTitleItsParts) {
    const QString name = QStringLiteral("حساب Quillfen للعائلة");
    const int latin = static_cast<int>(name.indexOf(QStringLiteral("Quillfen")));
    const int last = static_cast<int>(name.lastIndexOf(QLatin1Char(' '))) + 1;
    const QString shown = quillfen::isolatedName(name);
    ASSERT_EQ(quillfen::withoutIsolates(shown), name);
    // Inside each word, where the caret's place is the word's own.
    const int offset = static_cast<int>(shown.indexOf(name)) + 2;
    const auto line = laidOut(shown, Qt::LeftToRight);
    EXPECT_GT(xOf(*line, offset), xOf(*line, offset + latin));
    EXPECT_GT(xOf(*line, offset + latin), xOf(*line, offset + last));
    EXPECT_EQ(quillfen::isolatedName(QStringLiteral("Checking")), QStringLiteral("Checking"));

    quillfen::testing::AppStateFixture fixture;
    const QString account = fixture.addAccount(name, ledra::AccountType::checking, 80_dollars);
    ASSERT_TRUE(fixture.waitForAccounts(1));
    quillfen::MainWindow window(fixture.state(), fixture.preferences());
    fixture.state().setSelection(quillfen::SidebarDestination::account(account));
    const QString title = window.windowTitle();
    const QString vault = fixture.state().vaultName().value_or(QString());
    ASSERT_FALSE(vault.isEmpty());
    EXPECT_EQ(quillfen::withoutIsolates(title), name + QStringLiteral(" \u2014 ") + vault);
    const auto read = laidOut(title, Qt::LayoutDirectionAuto);
    const auto at = [&](const QString& part) { return xOf(*read, static_cast<int>(title.indexOf(part)) + 2); };
    EXPECT_GT(at(QStringLiteral("حساب")), at(QStringLiteral("Quillfen"))) << "the account's name reads from the right";
    EXPECT_LT(at(QStringLiteral("حساب")), at(vault)) << "the vault's name comes after the account's";
}

// What a widget draws as text, as its window draws it: each run of one direction and script where
// the layout puts it, read from its start (the left end of its glyphs) and baseline.
class DrawnText final : public QPaintDevice {
public:
    struct Run {
        QPointF at;
        QString text;
    };

    explicit DrawnText(QSize size) : m_size(size) {}
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const std::vector<Run>& runs() const { return m_engine.runs; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            runs.push_back({m_transform.map(at), item.text()});
        }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        [[nodiscard]] Type type() const override { return QPaintEngine::User; }

        std::vector<Run> runs;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

std::vector<DrawnText::Run> textRunsOf(QWidget& widget) {
    DrawnText device(widget.size());
    QPainter painter(&device);
    // A window's painter lays text out in the widget's direction.
    painter.setLayoutDirection(widget.layoutDirection());
    widget.render(&painter);
    painter.end();
    return device.runs();
}

// The run holding `part`, if one does.
std::optional<DrawnText::Run> runHolding(const std::vector<DrawnText::Run>& runs, const QString& part) {
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.text.contains(part); });
    return found == runs.end() ? std::nullopt : std::optional(*found);
}

// Whether `first` is read before `second` in a text laid out left to right: on an earlier line, or
// on the same line to its left.
bool readBefore(const DrawnText::Run& first, const DrawnText::Run& second) {
    if (std::abs(first.at.y() - second.at.y()) > 2)
        return first.at.y() < second.at.y();
    return first.at.x() < second.at.x();
}

// The line under a bill's name in Upcoming and in the calendar's day list: its account's name and
// its category, for each of `accounts`.
struct BillDetails {
    quillfen::testing::AppStateFixture fixture;
    quillfen::BillsAndDepositsView view{fixture.state(), fixture.vault()};

    explicit BillDetails(const QStringList& accounts) {
        const ledra::LocalDate day = ledra::LocalDate::today().addingDays(1);
        for (const QString& account : accounts)
            (void)quillfen::testing::addSeries(
                fixture.vault(), fixture.addAccount(account, ledra::AccountType::checking, 80_dollars),
                QStringLiteral("Water"), -40_dollars, day, ledra::RecurrenceFrequency::once);
        // The page at the window's least size, beside the sidebar.
        view.resize(1020 - 240, 680);
        view.show();
        EXPECT_TRUE(quillfen::testing::AppStateFixture::waitFor(
            [&] { return view.findChildren<QWidget*>(QStringLiteral("occurrenceRow")).size() == accounts.size(); }));
        EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("right-to-left-bills-upcoming.png")));
        view.setMode(quillfen::BillsAndDepositsView::ViewMode::calendar);
        while (view.displayedMonth().month != day.month || view.displayedMonth().year != day.year)
            view.shiftMonth(1);
        for (QWidget* cell : view.findChildren<QWidget*>(QStringLiteral("dayCell")))
            if (cell->property("date").toString() == day.isoString())
                QTest::mouseClick(cell, Qt::LeftButton);
        EXPECT_TRUE(quillfen::testing::AppStateFixture::waitFor([&] { return view.selectedCalendarDay() == day; }));
        EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("right-to-left-bills-calendar.png")));
    }
    // The line of the account's bill in Upcoming, or in the day's list.
    [[nodiscard]] QLabel* line(const QString& account, bool dayList) const {
        const QWidget* dayHost = view.findChild<QWidget*>(QStringLiteral("selectedDayList"));
        for (QLabel* label : view.findChildren<QLabel*>(QStringLiteral("occurrenceDetail")))
            if (quillfen::withoutIsolates(label->text()).startsWith(account) &&
                (dayHost && dayHost->isAncestorOf(label)) == dayList)
                return label;
        ADD_FAILURE() << "no line for " << account.toStdString();
        return nullptr;
    }
    [[nodiscard]] std::vector<DrawnText::Run> runsOf(const QString& account, bool dayList) const {
        QLabel* label = line(account, dayList);
        if (!label)
            return {};
        std::vector<DrawnText::Run> runs = textRunsOf(*label);
        // Where the line starts, against the label's own left edge.
        for (auto& run : runs)
            run.at.rx() -= label->contentsRect().left();
        return runs;
    }
};

// A name written right to left with a Latin word in it reads from the right, its first word to the
// right of the Latin one, in every list that draws its rows itself, whole and shortened (the
// workbench's sidebar keeps a file name's two ends); a line of several parts keeps them in their
// order from the left (a hit's account before its memo, a bill's account before its category) and
// starts at the line's left edge.
TEST(RightToLeftNamesTest, ANameOfTwoScriptsReadsFromTheRightInEveryList) {
    const struct {
        const char* name;
        QString text;
        QString firstWord;
    } names[] = {
        {"Hebrew", QStringLiteral("חשבון Quillfen משפחתי בבנק הפועלים סניף רמת גן, חיסכון לחופשה"),
         QStringLiteral("חשבון")},
        {"Arabic", QStringLiteral("حساب Quillfen للعائلة في البنك الأهلي التجاري، فرع الرياض الرئيسي"),
         QStringLiteral("حساب")},
    };
    const QString latinWord = QStringLiteral("Quillfen");
    using Runs = std::function<std::vector<DrawnText::Run>(const QString& name, int width)>;
    const auto rowRuns = [](std::unique_ptr<DrawnRow> row) { return textRunsOf(row->view); };
    const ForecastChips chips({names[0].text, names[1].text});
    const BillDetails bills({names[0].text, names[1].text});
    const struct {
        const char* name;
        Runs runs;
        // A Latin part the line shows before the name, or after it.
        QString before{};
        QString after{};
        bool shortens = true;
    } lists[] = {
        {"workbench's payee", [&](const QString& name, int width) { return rowRuns(statementRow(name, {}, width)); }},
        {"workbench's memo",
         [&](const QString& name, int width) { return rowRuns(statementRow(kLatinName, name, width)); }},
        {"workbench's sidebar",
         [&](const QString& name, int width) { return rowRuns(sidebarEntry(name + QStringLiteral(".pdf"), width)); }},
        {"search hit", [&](const QString& name, int width) { return rowRuns(searchHit(name, {}, width)); }},
        {"search hit's subtitle",
         [&](const QString& name, int width) {
             return rowRuns(searchHit(kLatinName, QStringLiteral("Primary Checking \u2022 ") + name, width));
         },
         QStringLiteral("Checking")},
        {"forecast's account chip",
         [&](const QString& name, int width) { return textRunsOf(*chips.chip(name, width)); }},
        {"bill's line in Upcoming",
         [&](const QString& name, int) { return bills.runsOf(name, false); },
         {},
         QStringLiteral("Uncategorized"),
         false},
        {"bill's line in the day's list",
         [&](const QString& name, int) { return bills.runsOf(name, true); },
         {},
         QStringLiteral("Uncategorized"),
         false},
    };
    for (const auto& list : lists) {
        for (const auto& name : names) {
            const int whole = QFontMetrics(QApplication::font()).horizontalAdvance(name.text);
            for (const bool shortened : {false, true}) {
                if (shortened && !list.shortens)
                    continue;
                SCOPED_TRACE(std::string(list.name) + ", " + name.name + (shortened ? ", shortened" : ", whole"));
                const std::vector<DrawnText::Run> runs =
                    list.runs(name.text, shortened ? whole * 3 / 4 : whole * 2 + 200);
                const auto first = runHolding(runs, name.firstWord);
                const auto latin = runHolding(runs, latinWord);
                ASSERT_TRUE(first && latin) << "the name's start is not shown";
                EXPECT_GT(first->at.x(), latin->at.x()) << "its first word is not at its right";
                const bool cut = std::any_of(runs.begin(), runs.end(),
                                             [](const auto& run) { return run.text.contains(QChar(0x2026)); });
                EXPECT_EQ(cut, shortened);
                if (!list.before.isEmpty()) {
                    const auto before = runHolding(runs, list.before);
                    ASSERT_TRUE(before);
                    EXPECT_TRUE(readBefore(*before, *first) && readBefore(*before, *latin)) << "the parts out of order";
                }
                if (!list.after.isEmpty()) {
                    const auto after = runHolding(runs, list.after);
                    ASSERT_TRUE(after);
                    EXPECT_TRUE(readBefore(*first, *after) && readBefore(*latin, *after)) << "the parts out of order";
                    const auto leftmost = std::min_element(
                        runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
                    EXPECT_LE(leftmost->at.x(), 4) << "not at the leading edge";
                }
            }
        }
    }
}

} // namespace
