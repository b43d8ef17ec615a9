#pragma once

#include <QByteArray>

// Small statement files in the shapes real banks export, shared by the reader tests and the import
// screen tests.
namespace ledra::fixtures {

// A bank answering for a checking and a savings account in one OFX 2 download.
inline const QByteArray kTwoAccountOfx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX><BANKMSGSRSV1>"
    "<STMTTRNRS><STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><ACCTID>000111222333</ACCTID></BANKACCTFROM>"
    "<BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240105</DTPOSTED><TRNAMT>-42.10</TRNAMT>"
    "<FITID>C1</FITID><NAME>Grocer</NAME></STMTTRN><STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240106</DTPOSTED>"
    "<TRNAMT>-9.99</TRNAMT><FITID>C2</FITID><NAME>Streaming</NAME></STMTTRN></BANKTRANLIST>"
    "<LEDGERBAL><BALAMT>1000.00</BALAMT><DTASOF>20240131</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS>"
    "<STMTTRNRS><STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><ACCTID>000444555666</ACCTID></BANKACCTFROM>"
    "<BANKTRANLIST><STMTTRN><TRNTYPE>INT</TRNTYPE><DTPOSTED>20240131</DTPOSTED><TRNAMT>3.21</TRNAMT>"
    "<FITID>S1</FITID><NAME>Interest</NAME></STMTTRN></BANKTRANLIST>"
    "<LEDGERBAL><BALAMT>5000.00</BALAMT><DTASOF>20240131</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS>"
    "</BANKMSGSRSV1></OFX>\n";

// A brokerage download with trades, a dividend and a reinvestment, and no cash lines.
inline const QByteArray kInvestmentOnlyOfx =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS>"
    "<CURDEF>USD<INVACCTFROM><BROKERID>broker.example<ACCTID>987654321</INVACCTFROM><INVTRANLIST>"
    "<BUYSTOCK><INVBUY><INVTRAN><FITID>B1<DTTRADE>20240102</INVTRAN><SECID><UNIQUEID>037833100"
    "<UNIQUEIDTYPE>CUSIP</SECID><UNITS>10<UNITPRICE>185.00<TOTAL>-1850.00</INVBUY><BUYTYPE>BUY</BUYSTOCK>"
    "<INCOME><INVTRAN><FITID>I1<DTTRADE>20240115</INVTRAN><SECID><UNIQUEID>037833100<UNIQUEIDTYPE>CUSIP"
    "</SECID><INCOMETYPE>DIV<TOTAL>2.40</INCOME>"
    "<REINVEST><INVTRAN><FITID>R1<DTTRADE>20240115</INVTRAN><SECID><UNIQUEID>922908363<UNIQUEIDTYPE>CUSIP"
    "</SECID><INCOMETYPE>DIV<TOTAL>-2.40<UNITS>0.01<UNITPRICE>240.00</REINVEST>"
    "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>\n";

// Day-first dates throughout (the 15th and 28th give it away), as European programs write them.
inline const QByteArray kDayFirstQif = "!Type:Bank\n"
                                       "D03/02/2024\nT-12.50\nPBakery\n^\n"
                                       "D15/02/2024\nT-80.00\nPPharmacy\n^\n"
                                       "D28/02/2024\nT2500.00\nPSalary\n^\n";

// A German bank: semicolons, day-first dates with full stops, decimal commas with point grouping.
inline const QByteArray kSemicolonDecimalCommaCsv = "Buchungstag;Verwendungszweck;Betrag\n"
                                                    "15.01.2024;B\xC3\xA4" "ckerei M\xC3\xBCller;-4,50\n"
                                                    "16.01.2024;Miete Januar;-1.234,56\n"
                                                    "31.01.2024;Gehalt;2.500,00\n";

// A Korean bank's export in EUC-KR.
inline const QByteArray kEucKrCsv = "\xB3\xAF\xC2\xA5,\xB3\xBB\xBF\xEB,\xB1\xDD\xBE\xD7\n2024-01-15,\xBD\xBA\xC5\xB8\xB9\xF7\xBD\xBA \xB0\xAD\xB3\xB2\xC1\xA1,-4500\n2024-01-16,\xC0\xCC\xB8\xB6\xC6\xAE \xBC\xBA\xBC\xF6\xC1\xA1,-32000\n2024-01-17,\xBF\xF9\xB1\xDE \xC0\xD4\xB1\xDD,3000000\n";

// Unsigned amounts with a DR/CR column beside them.
inline const QByteArray kDebitCreditIndicatorCsv = "Date,Description,Amount,Type\n"
                                                   "01/05/2024,Coffee Shop,4.50,DR\n"
                                                   "01/06/2024,Refund,10.00,CR\n"
                                                   "01/07/2024,Hardware Store,25.00,DR\n";

// No header row; the first payee holds words a header guess would take for column names.
inline const QByteArray kHeaderlessCsv = "01/15/2024,Date Night Restaurant,-45.00\n"
                                         "01/16/2024,Amount Due Payment Name,-10.00\n";

// A German bank: booking and value dates, the counterparty and the purpose apart, decimal commas,
// and the balance after each line beside the amount.
inline const QByteArray kGermanBankCsv =
    "Buchungstag;Wertstellung;Buchungstext;Auftraggeber/Empf\xC3\xA4nger;Verwendungszweck;Betrag;Kontostand\n"
    "02.01.2024;03.01.2024;Lastschrift;Stadtwerke M\xC3\xBCnchen;Strom Januar;-85,40;1.914,60\n"
    "05.01.2024;05.01.2024;Gutschrift;Arbeitgeber GmbH;Gehalt Januar;2.500,00;4.414,60\n"
    "08.01.2024;09.01.2024;Kartenzahlung;B\xC3\xA4" "ckerei M\xC3\xBCller;;-4,50;4.410,10\n";

// A Swiss bank writing French: value date beside the date, debit and credit apart, apostrophes
// grouping the thousands.
inline const QByteArray kFrenchBankCsv = "Date;Date de valeur;Libell\xC3\xA9;D\xC3\xA9" "bit;Cr\xC3\xA9" "dit;Solde\n"
                                         "03.01.2024;03.01.2024;Migros Gen\xC3\xA8ve;1'250.40;;8'749.60\n"
                                         "05.01.2024;06.01.2024;Salaire janvier;;6'200.00;14'949.60\n"
                                         "10.01.2024;10.01.2024;Loyer;2'100.00;;12'849.60\n";

// A finance program's export without a header row: date, description, original description,
// unsigned amount, debit or credit, category, account.
inline const QByteArray kHeaderlessIndicatorCsv = "01/03/2024,Amazon,AMZN Mktp US*2K4,24.99,debit,Shopping,Visa\n"
                                                  "01/04/2024,Acme Payroll,ACME CORP PAYROLL,2500.00,credit,Paycheck,"
                                                  "Checking\n"
                                                  "01/05/2024,Blue Bottle,SQ *BLUE BOTTLE,4.50,debit,Coffee Shops,Visa\n"
                                                  "01/08/2024,Amazon,AMZN Mktp US*7J1,12.00,debit,Shopping,Visa\n";

// Lines not yet booked at the top, and the header written again where two downloads were joined.
inline const QByteArray kPendingAndRepeatedHeaderCsv = "Date,Description,Amount\n"
                                                       "Pending,Coffee Roasters,-6.50\n"
                                                       "Pending,Gas Station,-40.00\n"
                                                       "01/05/2024,Grocery Store,-82.13\n"
                                                       "Date,Description,Amount\n"
                                                       "01/06/2024,Pharmacy,-12.00\n";

// A checking and a cash account in one export, dates written day first with full stops.
inline const QByteArray kTwoAccountQif = "!Account\nNGirokonto\nTBank\n^\n"
                                         "!Type:Bank\nD15.01.2024\nT-45.00\nPStadtwerke\n^\n"
                                         "D28.01.2024\nT2500.00\nPGehalt\n^\n"
                                         "!Account\nNBargeld\nTCash\n^\n"
                                         "!Type:Cash\nD20.01.2024\nT-12.50\nPMarkt\n^\n";

// A German cooperative bank: lines of account facts before the header, purposes over several lines
// in quotes, unsigned amounts beside an S/H (Soll/Haben) column headed by a blank, and the opening
// and closing balance as lines of their own.
inline const QByteArray kCooperativeBankCsv =
    "\"Umsatzanzeige\";\"Erstellt am 02.04.2024\"\n"
    "\"Bankleitzahl:\";\"12345678\"\n"
    "\"Konto:\";\"0012345678\"\n"
    "\"Zeitraum:\";\"01.03.2024 - 31.03.2024\"\n"
    "\"Kontostand vom 31.03.2024:\";\"3.410,00 H\"\n"
    ";\n"
    "\"Buchungstag\";\"Valuta\";\"Auftraggeber/Zahlungsempf\xC3\xA4nger\";\"Empf\xC3\xA4nger/Zahlungspflichtiger\";"
    "\"Konto-Nr.\";\"IBAN\";\"BLZ\";\"BIC\";\"Vorgang/Verwendungszweck\";\"Kundenreferenz\";\"W\xC3\xA4hrung\";"
    "\"Umsatz\";\" \"\n"
    "\"01.03.2024\";\"01.03.2024\";\"\";\"\";\"\";\"\";\"\";\"\";\"Anfangssaldo\";\"\";\"EUR\";\"1.000,00\";\"H\"\n"
    "\"04.03.2024\";\"04.03.2024\";\"Max Mustermann\";\"Stadtwerke Musterstadt\";\"\";\"DE02120300000000202051\";"
    "\"\";\"BYLADEM1001\";\"Lastschrift\nAbschlag M\xC3\xA4rz\";\"\";\"EUR\";\"85,40\";\"S\"\n"
    "\"15.03.2024\";\"15.03.2024\";\"Max Mustermann\";\"Arbeitgeber GmbH\";\"\";\"DE02500105170137075030\";\"\";"
    "\"INGDDEFFXXX\";\"Gehalt\nM\xC3\xA4rz 2024\";\"\";\"EUR\";\"2.500,00\";\"H\"\n"
    "\"20.03.2024\";\"20.03.2024\";\"Max Mustermann\";\"B\xC3\xA4" "ckerei M\xC3\xBCller\";\"\";\"\";\"\";\"\";"
    "\"Kartenzahlung\";\"\";\"EUR\";\"4,60\";\"S\"\n"
    "\"31.03.2024\";\"31.03.2024\";\"\";\"\";\"\";\"\";\"\";\"\";\"Endsaldo\";\"\";\"EUR\";\"3.410,00\";\"H\"\n";

// A savings bank's export in Windows-1252, newest line first, two-digit years, and a line not booked
// yet marked so in its Info column.
inline const QByteArray kSavingsBankCsv =
    "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
    "\"Beg\xFCnstigter/Zahlungspflichtiger\";\"Kontonummer/IBAN\";\"BIC (SWIFT-Code)\";\"Betrag\";\"W\xE4hrung\";"
    "\"Info\"\n"
    "\"DE12500105170648489890\";\"28.03.24\";\"28.03.24\";\"KARTENZAHLUNG\";\"Edeka sagt danke\";\"EDEKA Markt\";"
    "\"DE44500105175407324931\";\"INGDDEFFXXX\";\"-23,45\";\"EUR\";\"Umsatz vorgemerkt\"\n"
    "\"DE12500105170648489890\";\"27.03.24\";\"27.03.24\";\"LASTSCHRIFT\";\"Miete April\";"
    "\"Hausverwaltung M\xFCller\";\"DE89370400440532013000\";\"COBADEFFXXX\";\"-850,00\";\"EUR\";\"Umsatz gebucht\"\n"
    "\"DE12500105170648489890\";\"25.03.24\";\"25.03.24\";\"GUTSCHR. UEBERWEISUNG\";\"Gehalt M\xE4rz\";"
    "\"Arbeitgeber AG\";\"DE02120300000000202051\";\"BYLADEM1001\";\"2.400,00\";\"EUR\";\"Umsatz gebucht\"\n"
    "\"DE12500105170648489890\";\"13.03.24\";\"13.03.24\";\"KARTENZAHLUNG\";\"Tankstelle\";\"Aral Station\";"
    "\"DE27100777770209299700\";\"DEUTDEFFXXX\";\"-61,20\";\"EUR\";\"Umsatz gebucht\"\n";

// Two downloads joined: the header written again, and unsigned amounts with a DR/CR type column.
inline const QByteArray kJoinedIndicatorCsv = "Date,Description,Amount,Type\n"
                                              "01/05/2024,Coffee Shop,4.50,DR\n"
                                              "01/06/2024,Refund,10.00,CR\n"
                                              "Date,Description,Amount,Type\n"
                                              "01/07/2024,Hardware Store,25.00,DR\n"
                                              "01/08/2024,Paycheck,1200.00,CR\n";

// A short file in GB18030 under English headers, too short for the charset detector to be sure.
inline const QByteArray kGb18030Csv = "Date,Description,Amount\n2024-03-01,\xD0\xC7\xB0\xCD\xBF\xCB,-32.00\n"
                                      "2024-03-02,\xB9\xA4\xD7\xCA,8000.00\n2024-03-05,\xB5\xD8\xCC\xFA,-100.00\n";

// A card's export: every charge written as a positive amount.
inline const QByteArray kUnsignedCardCsv = "Date,Description,Amount\n"
                                           "2024-03-02,Grocery Store,54.20\n"
                                           "2024-03-04,Gas Station,38.00\n"
                                           "2024-03-09,Bookshop,12.99\n";

} // namespace ledra::fixtures
