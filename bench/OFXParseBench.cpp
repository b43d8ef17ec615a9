/*
 * Times the OFX parser on a bank statement of 50,000 transactions generated in memory. The
 * statement is put together once, before the loop, as a header, numbered transaction blocks and a
 * closing balance. Each parse must return all the transactions, otherwise the run reports an
 * error.
 */
#include "ImportExport/Statements/OFXParser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdio>

namespace {

// A year of a busy account as a bank sends it: OFX 1.x SGML with CR LF and no end tags on the
// leaves, 50,000 lines of about 140 bytes each (some 7 MB).
QByteArray generatedStatement(int transactionCount) {
    QByteArray ofx = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                     "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                     "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
                     "<DTSERVER>20241231120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
                     "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
                     "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>123456789"
                     "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20240101<DTEND>20241231\r\n";
    ofx.reserve(qsizetype(transactionCount) * 160 + 1024);
    char line[256];
    for (int i = 0; i < transactionCount; ++i) {
        const int month = 1 + (i / 4200) % 12;
        const int day = 1 + i % 28;
        // The FITID contains i and so differs on every line, which keeps the count intact even if
        // equal ids were merged; names repeat after 997 lines. A block stays under 200 bytes, so
        // it fits the buffer and len is the number of bytes written.
        const int len = std::snprintf(line, sizeof line,
                                      "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>2024%02d%02d120000.000[-5:EST]\r\n"
                                      "<TRNAMT>-%d.%02d\r\n<FITID>2024%08d\r\n<NAME>Merchant &amp; Co %05d\r\n"
                                      "<MEMO>Card purchase\r\n</STMTTRN>\r\n",
                                      month, day, 1 + i % 500, i % 100, i, i % 997);
        ofx.append(line, len);
    }
    ofx += "</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>1234.56<DTASOF>20241231</LEDGERBAL>\r\n"
           "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
    return ofx;
}

void BM_OFXParse50kTransactions(benchmark::State& state) {
    const QByteArray ofx = generatedStatement(50'000);
    for (auto _ : state) {
        ledra::ParsedStatement statement = ledra::OFXParser::parse(ofx, ledra::StatementFormat::ofx);
        benchmark::DoNotOptimize(statement);
        if (statement.transactions.size() != 50'000u)
            state.SkipWithError("the generated statement did not read back whole");
    }
    // Gives throughput in bytes per second, which stays comparable if the statement's size
    // changes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * ofx.size());
    state.counters["file_bytes"] = double(ofx.size());
}
BENCHMARK(BM_OFXParse50kTransactions)->Unit(benchmark::kMillisecond);

} // namespace
