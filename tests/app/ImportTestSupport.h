#pragma once

// What the statement import tests share: tiny statement files written into a temporary folder,
// and waiting for the import sheet's background reads, parses and stagings.

#include "ViewModels/Import/ImportStatementViewModel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace quillfen::importtest {

// Three lines with a header row the reader recognises: date, payee, signed amount.
inline const QByteArray kCsv = "Date,Description,Amount\n"
                               "2024-03-01,Corner Cafe,-4.50\n"
                               "2024-03-02,Acme Payroll,1500.00\n"
                               "2024-03-05,Green Grocer,-62.10\n";

// OFX 1.x as banks write it: SGML leaves without end tags, two lines and a ledger balance.
inline const QByteArray kOfx = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"
                               "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\n"
                               "<BANKACCTFROM><BANKID>121000248\n<ACCTID>1234\n</BANKACCTFROM>\n"
                               "<BANKTRANLIST>\n"
                               "<STMTTRN><TRNTYPE>DEBIT\n<DTPOSTED>20240305\n<TRNAMT>-12.34\n<FITID>F1\n"
                               "<NAME>Hardware Barn\n</STMTTRN>\n"
                               "<STMTTRN><TRNTYPE>CREDIT\n<DTPOSTED>20240306\n<TRNAMT>100.00\n<FITID>F2\n"
                               "<NAME>Refund Desk\n</STMTTRN>\n"
                               "</BANKTRANLIST>\n"
                               "<LEDGERBAL><BALAMT>250.00\n<DTASOF>20240331\n</LEDGERBAL>\n"
                               "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

inline const QByteArray kQif = "!Type:Bank\n"
                               "D03/07/2024\nT-20.00\nPBike Shop\n^\n"
                               "D03/08/2024\nT-5.25\nPBakery\n^\n";

// Files in a folder of their own, gone with the object.
class StatementFiles {
public:
    QUrl write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    // A file name in the folder, with nothing written.
    QUrl missing(const QString& name) const { return QUrl::fromLocalFile(QDir(m_dir.path()).filePath(name)); }

private:
    QTemporaryDir m_dir;
};

// The reads, parses and stagings started so far have finished and been applied.
[[nodiscard]] inline bool waitUntilIdle(const ImportStatementViewModel& viewModel) {
    return QTest::qWaitFor([&] { return !viewModel.isBusy(); }, 10000);
}

} // namespace quillfen::importtest
