/*
 * Checks that the batch sidebar's tool tips show file names literally. The workbench reads two
 * files that are not PDFs, and the list model built on it supplies the names and tips to compare.
 */
#include "ViewModels/Import/BatchSidebarListModel.h"

#include "AppTestSupport.h"
#include "StatementPdfFixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using quillfen::BatchSidebarListModel;
using quillfen::PDFStatementWorkbenchModel;
using quillfen::testing::AppStateFixture;

namespace {

// A file name is shown as it is written, also in the row's tool tip, which Qt would otherwise take
// for markup when it looks like some.
TEST(BatchSidebarListModelTest, TheToolTipShowsTheFileNameAsPlainText) {
    AppStateFixture app;
    QTemporaryDir dir;
    const QStringList names{QStringLiteral("<b>march & april.pdf"), QStringLiteral("plain statement.pdf")};
    std::vector<QUrl> files;
    for (const QString& name : names)
        files.push_back(QUrl::fromLocalFile(fixtures::writeFile(dir.filePath(name), QByteArray("not a pdf"))));
    PDFStatementWorkbenchModel workbench(app.state(), app.vault(), std::nullopt, files);
    workbench.start();
    // Extraction finishes in the background, so the rows are read after it has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workbench.isExtracting(); }, 30000));
    BatchSidebarListModel rows(workbench);
    ASSERT_EQ(rows.rowCount(), 2);

    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString name = rows.index(row).data(Qt::DisplayRole).toString();
        SCOPED_TRACE(name.toStdString());
        const QString tip = rows.index(row).data(Qt::ToolTipRole).toString();
        QTextDocument shown;
        // Qt decides in the same way whether a tool tip is markup, so the document holds what the
        // user would see. An unescaped name starting with a b tag would lose that tag here.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), name);
    }
}

} // namespace
