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

// A Brazilian bank: the balance brought forward as the first line, dated the day before the period,
// and the closing balance as the last, its word spaced out; decimal commas with point grouping.
inline const QByteArray kBrazilianBankCsv =
    "Data;Lan\xC3\xA7" "amento;Valor (R$);Saldo (R$)\n"
    "31/03/2024;Saldo Anterior;1.842,17;\n"
    "01/04/2024;PIX ENVIADO Maria Souza;-150,00;1.692,17\n"
    "02/04/2024;COMPRA CARTAO Padaria P\xC3\xA3o Quente;-23,45;1.668,72\n"
    "05/04/2024;TED RECEBIDA Empresa XYZ Ltda;2.750,00;4.418,72\n"
    "08/04/2024;PAGTO BOLETO Energia;-180,70;4.238,02\n"
    "08/04/2024;S A L D O;4.238,02;\n";

// A mobile bank: a fee beside each amount (2.00 on the cash withdrawal, in the balance), a card
// payment reverted, start and completion times, the running balance.
inline const QByteArray kMobileBankCsv =
    "Type,Product,Started Date,Completed Date,Description,Amount,Fee,Currency,State,Balance\n"
    "TOPUP,Current,2024-03-01 09:12:44,2024-03-01 09:12:50,Top-Up by *4417,500.00,0.00,EUR,COMPLETED,1500.00\n"
    "CARD_PAYMENT,Current,2024-03-02 12:30:10,2024-03-03 08:01:00,Lidl,-23.40,0.00,EUR,COMPLETED,1476.60\n"
    "ATM,Current,2024-03-04 18:05:00,2024-03-04 18:05:02,Cash at Sparkasse,-200.00,2.00,EUR,COMPLETED,1274.60\n"
    "CARD_PAYMENT,Current,2024-03-05 10:00:00,,Amazon,-15.99,0.00,EUR,REVERTED,\n"
    "CARD_PAYMENT,Current,2024-03-06 19:45:00,2024-03-07 07:00:00,Uber,-12.30,0.00,EUR,COMPLETED,1262.30\n";

// A payment service: lines in US dollars and in euros, a purchase in euros paid by a conversion, a
// payment received net of its fee, and the conversion lines without a name.
inline const QByteArray kPaymentServiceCsv =
    "\"Date\",\"Time\",\"Name\",\"Type\",\"Status\",\"Currency\",\"Gross\",\"Fee\",\"Net\",\"Balance\"\n"
    "\"03/01/2024\",\"10:04:12\",\"Coffee Co\",\"Express Checkout Payment\",\"Completed\",\"USD\",\"-12.50\",\"0.00\",\"-12.50\",\"87.50\"\n"
    "\"03/02/2024\",\"14:20:00\",\"Berliner Buchladen GmbH\",\"Express Checkout Payment\",\"Completed\",\"EUR\",\"-20.00\",\"0.00\",\"-20.00\",\"-20.00\"\n"
    "\"03/02/2024\",\"14:20:00\",\"\",\"General Currency Conversion\",\"Completed\",\"EUR\",\"20.00\",\"0.00\",\"20.00\",\"0.00\"\n"
    "\"03/02/2024\",\"14:20:00\",\"\",\"General Currency Conversion\",\"Completed\",\"USD\",\"-21.96\",\"0.00\",\"-21.96\",\"65.54\"\n"
    "\"03/05/2024\",\"09:00:00\",\"Jane Doe\",\"Payment Received\",\"Completed\",\"USD\",\"50.00\",\"-1.75\",\"48.25\",\"113.79\"\n";

// A Polish bank's export in Windows-1250: the counterparty and the payment's title apart, spaces
// grouping the digits, the balance after each line.
inline const QByteArray kPolishBankCsv =
    "Data operacji;Data waluty;Typ transakcji;Kwota;Waluta;Saldo po transakcji;Nadawca / Odbiorca;Tytu\xB3\n"
    "02.04.2024;02.04.2024;P\xB3" "atno\x9C\xE6 kart\xB9;-45,99;PLN;3 954,01;\xAF" "abka Polska;Zakup kart\xB9 4417 Warszawa\n"
    "05.04.2024;05.04.2024;Przelew na konto;-2 100,00;PLN;1 854,01;Sp\xF3\xB3" "dzielnia Mieszkaniowa \xA3\xB9ka;Czynsz za kwiecie\xF1, lokal 17\n"
    "10.04.2024;10.04.2024;Wyp\xB3" "ata z bankomatu;-200,00;PLN;1 654,01;Bankomat Euronet;Wyp\xB3" "ata got\xF3wki\n"
    "15.04.2024;15.04.2024;Przelew przychodz\xB9" "cy;6 500,00;PLN;8 154,01;Firma Sp. z o.o.;Wynagrodzenie za marzec\n";

// A Belgian bank writing French: the counterparty's account and name apart, the details of each
// payment, a status column with a refused direct debit.
inline const QByteArray kBelgianBankCsv =
    "Num\xC3\xA9ro de s\xC3\xA9quence;Date d'ex\xC3\xA9" "cution;Date valeur;Montant;Devise du compte;Num\xC3\xA9ro de compte;Type de transaction;Contrepartie;Nom de la contrepartie;Communication;D\xC3\xA9tails;Statut;Motif du refus\n"
    "2024-0041;13/05/2024;13/05/2024;-23,40;EUR;BE68539007547034;Paiement par carte;BE71096123456769;Delhaize Ixelles;;Paiement Bancontact 13/05 12h41 carte 6703 04XX XXXX X123 Delhaize Ixelles;Accept\xC3\xA9;\n"
    "2024-0042;16/05/2024;16/05/2024;-850,00;EUR;BE68539007547034;Virement en euros;BE43068999999501;Immo Louise SPRL;+++090/9337/55493+++;Virement europ\xC3\xA9" "en vers Immo Louise SPRL loyer mai;Accept\xC3\xA9;\n"
    "2024-0043;21/05/2024;21/05/2024;-60,00;EUR;BE68539007547034;Domiciliation;BE62510007547061;Proximus;;Domiciliation europ\xC3\xA9" "enne Proximus facture 2024-05;Refus\xC3\xA9;Provision insuffisante\n"
    "2024-0044;24/05/2024;24/05/2024;2 750,00;EUR;BE68539007547034;Virement en euros;BE10001234567890;Employeur SA;;Salaire avril Employeur SA;Accept\xC3\xA9;\n";

// A Danish export: the account's IBAN in a first row of two cells above a header in words the reader
// does not know.
inline const QByteArray kDanishBankCsv =
    "Konto;DE89 3704 0044 0532 0130 00\n"
    "Bogf\xC3\xB8ringsdato;Tekst;Bel\xC3\xB8" "b;Disponibel\n"
    "02.01.2024;Netto N\xC3\xB8rrebro;-245,50;10.254,50\n"
    "05.01.2024;L\xC3\xB8n januar;28.500,00;38.754,50\n"
    "09.01.2024;F\xC3\xB8tex Vesterbro;-1.020,75;37.733,75\n";

// A US card issuer's export in the issuer's sign: charges positive, the payment and a return
// negative, a category column beside them.
inline const QByteArray kCardIssuerCsv = "Trans. Date,Post Date,Description,Amount,Category\n"
                                         "03/02/2024,03/03/2024,WHOLE FOODS MARKET #10234 AUSTIN TX,54.20,Supermarkets\n"
                                         "03/04/2024,03/05/2024,SHELL OIL 57442 AUSTIN TX,38.00,Gasoline\n"
                                         "03/08/2024,03/08/2024,INTERNET PAYMENT - THANK YOU,-500.00,Payments and Credits\n"
                                         "03/11/2024,03/12/2024,AMAZON MARKETPLACE RETURN,-23.99,Payments and Credits\n"
                                         "03/14/2024,03/15/2024,NETFLIX.COM,15.49,Services\n";

// A Hungarian bank's export in ISO-8859-2 ("ő" is 0xF5, where Windows-1252 has "õ"), dates with
// full stops, whole forints.
inline const QByteArray kHungarianLatin2Csv = "D\xE1tum;Le\xEDr\xE1s;\xD6sszeg\n"
                                              "2024.03.04;SZ\xD5L\xD5SKERT KFT;-12990\n"
                                              "2024.03.05;K\xF5" "b\xE1nyai H\xFAsbolt;-4500\n"
                                              "2024.03.08;Munkab\xE9r m\xE1rcius;450000\n"
                                              "2024.03.11;Gy\xF5ri \xC9" "dess\xE9g Bolt;-2350\n";

// A Turkish bank's export in Windows-1254 ("Ş" is 0xDE, where Windows-1250 has "Ţ"), decimal
// commas.
inline const QByteArray kTurkishWindows1254Csv = "Tarih;A\xE7\xFDklama;Tutar\n"
                                                 "05.03.2024;ALI\xDEVER\xDD\xDE M\xDDGROS KADIK\xD6Y;-245,50\n"
                                                 "06.03.2024;Maa\xFE \xD6" "demesi;18500,00\n"
                                                 "07.03.2024;T\xFC" "rk Telekom Fatura\xFD;-329,90\n"
                                                 "09.03.2024;\xDE" "ok Market \xDC" "sk\xFC" "dar;-87,25\n";

// A Thai bank's export in Windows-874 (TIS-620), dated in the Buddhist era: "ร้านกาแฟอเมซอน" on
// 3 June 2567, a salary on 15 June, the power bill on 27 June.
inline const QByteArray kThaiWindows874Csv =
    "\xC7\xD1\xB9\xB7\xD5\xE8,\xC3\xD2\xC2\xA1\xD2\xC3,\xA8\xD3\xB9\xC7\xB9\xE0\xA7\xD4\xB9\n"
    "03/06/2567,\xC3\xE9\xD2\xB9\xA1\xD2\xE1\xBF\xCD\xE0\xC1\xAB\xCD\xB9,-65.00\n"
    "15/06/2567,\xE0\xA7\xD4\xB9\xE0\xB4\xD7\xCD\xB9,25000.00\n"
    "27/06/2567,\xA4\xE8\xD2\xE4\xBF\xBF\xE9\xD2,-1250.50\n";

// A Portuguese bank's export in Windows-1252: the query and the account above the header, a blank row,
// money out and in apart, two balances and a category beside each line, a semicolon closing every row,
// and after the lines the totals of money out and in, then the book balance, neither dated.
inline const QByteArray kPortugueseSummaryCsv =
    "Consultar saldos e movimentos \xE0 ordem - 15-07-2024\r\n"
    "Conta ;0123456789012 - EUR - Conta Extracto\r\n"
    "Data de in\xED" "cio ;01-06-2024\r\n"
    "Data de fim ;30-06-2024\r\n"
    "\r\n"
    "Data mov. ;Data valor ;Descri\xE7\xE3o ;D\xE9" "bito ;Cr\xE9" "dito ;Saldo contabil\xEDstico ;Saldo dispon\xED"
    "vel ;Categoria ;\r\n"
    "03-06-2024;03-06-2024;COMPRA 4829 CONTINENTE LISBOA ;45,67;;1.954,33;1.954,33;Supermercado ;\r\n"
    "05-06-2024;05-06-2024;TRF SEPA DE EMPRESA EXEMPLO LDA ;;2.500,00;4.454,33;4.454,33;Sal\xE1rio ;\r\n"
    "10-06-2024;10-06-2024;DD EDP COMERCIAL ;78,90;;4.375,43;4.375,43;Casa ;\r\n"
    "14-06-2024;14-06-2024;LEVANTAMENTO MB LISBOA ;100,00;;4.275,43;4.275,43;Levantamentos ;\r\n"
    "21-06-2024;21-06-2024;COMPRA 4829 FARMACIA CENTRAL ;21,10;;4.254,33;4.254,33;Sa\xFA" "de ;\r\n"
    ";;Total ;245,67;2.500,00;;;;\r\n"
    " ; ; ; ;Saldo contabil\xEDstico ;4.254,33 EUR ;\r\n";

// A Romanian bank's export in Windows-1250 ("ţ" is 0xFE, "ă" 0xE3): the account facts above the header,
// the opening balance in a row of its own under it, money out and in apart in decimal commas, and the
// turnovers and the closing balance after the lines; none of the three dated.
inline const QByteArray kRomanianSummaryCsv =
    "Banca Exemplu,,,,,,\r\n"
    "Extras de cont,,,,,,\r\n"
    "Titular cont:,POPESCU ION,,,,,\r\n"
    "Cod IBAN:,RO49EXMP01301201234567XX,,,,,\r\n"
    "Perioada:,01.06.2024 - 30.06.2024,,,,,\r\n"
    ",,,,,,\r\n"
    "Data tranzactie,Data valuta,Descriere,Referinta tranzactiei,Debit,Credit,Sold\r\n"
    ",,\"Sold ini\xFEial\",,,,\"5.000,00\"\r\n"
    "03.06.2024,03.06.2024,\"Plat\xE3 la POS non-Exemplu cu card VISA MEGA IMAGE 0123 BUCURE\xAATI\",FT24155A1B2C,"
    "\"125,40\",,\"4.874,60\"\r\n"
    "05.06.2024,05.06.2024,\"\xCEncasare OP - canal electronic SC EXEMPLU SRL salariu mai\",FT24157X9Y8Z,,\"6.200,0"
    "0\",\"11.074,60\"\r\n"
    "12.06.2024,12.06.2024,\"Plat\xE3 factur\xE3 ENEL ENERGIE MUNTENIA\",FT24164Q1W2E,\"234,15\",,\"10.840,45\"\r\n"
    "18.06.2024,18.06.2024,\"Retragere numerar ATM EXEMPLU CLUJ\",FT24170R5T6Y,\"500,00\",,\"10.340,45\"\r\n"
    "25.06.2024,25.06.2024,\"Transfer intern c\xE3tre IONESCU MARIA\",FT24177U7I8O,\"1.000,00\",,\"9.340,45\"\r\n"
    ",,\"Total rulaje\",,\"1.859,55\",\"6.200,00\",\r\n"
    ",,\"Sold final\",,,,\"9.340,45\"\r\n";

// Another Romanian bank in Windows-1250: money out and money in as two unsigned columns under words the
// reader does not know (Retrageri, Depuneri), the balance after each line beside them.
inline const QByteArray kRomanianUnsignedColumnsCsv =
    "Banca Model\r\n"
    "Extras de cont pentru perioada 01/06/2024 - 30/06/2024\r\n"
    "Data \xEEnregistrare;Data valut\xE3;Retrageri;Depuneri;Sold disponibil;Beneficiar/Ordonator;Detalii\r\n"
    "03/06/2024;03/06/2024;125,40;;4.874,60;MEGA IMAGE 0123;Cump\xE3rare POS\r\n"
    "05/06/2024;05/06/2024;;6.200,00;11.074,60;SC EXEMPLU SRL;Salariu mai 2024\r\n"
    "12/06/2024;12/06/2024;234,15;;10.840,45;ENEL ENERGIE MUNTENIA;Plat\xE3 factur\xE3 1234567\r\n"
    "18/06/2024;18/06/2024;500,00;;10.340,45;ATM MODEL CLUJ;Retragere numerar\r\n"
    "25/06/2024;25/06/2024;1.000,00;;9.340,45;IONESCU MARIA;Transfer chirie iunie\r\n";

// A Vietnamese bank's statement in UTF-8 with a byte-order mark: the bank, the account, the period and
// the opening balance above the header, a count of the rows first, money out and in apart in whole đồng
// grouped by full stops, the balance, and the totals and the closing balance after the lines.
inline const QByteArray kVietnameseSummaryCsv =
    "\xEF\xBB\xBF" "NGÂN HÀNG TMCP VÍ DỤ,,,,,,\r\n"
    "SAO KÊ TÀI KHOẢN,,,,,,\r\n"
    "Số tài khoản:,0071000123456,,,,,\r\n"
    "Tên tài khoản:,NGUYEN VAN AN,,,,,\r\n"
    "Từ ngày:,01/06/2024,Đến ngày:,30/06/2024,,,\r\n"
    "Số dư đầu kỳ:,12.500.000,,,,,\r\n"
    "STT,Ngày giao dịch,Số tham chiếu,Số tiền ghi nợ,Số tiền ghi có,Số dư,Mô tả\r\n"
    "1,03/06/2024,5213.IBFT.20240603.001,,25.000.000,37.500.000,CTY TNHH ABC TRA LUONG THANG 5\r\n"
    "2,05/06/2024,0461.POS.20240605.002,1.250.000,,36.250.000,THANH TOAN POS CO.OPMART QUAN 1\r\n"
    "3,10/06/2024,0461.BILL.20240610.003,450.000,,35.800.000,THANH TOAN TIEN DIEN EVN HCMC\r\n"
    "4,15/06/2024,5213.IBFT.20240615.004,5.000.000,,30.800.000,CHUYEN TIEN DEN TRAN THI BINH\r\n"
    "5,20/06/2024,0001.FEE.20240620.005,45.000,,30.755.000,PHI DICH VU SMS BANKING T5\r\n"
    "Tổng cộng,,,6.745.000,25.000.000,,\r\n"
    "Số dư cuối kỳ:,,,,,30.755.000,\r\n";

// A Latvian bank's export in Windows-1257 ("ē" is 0xE7, "ņ" 0xF2): every cell quoted, a semicolon
// closing every row, the counterparty (Saņēmējs/Maksātājs) beside the payment's details, unsigned amounts
// beside D and K marks (debets, kredīts), and inside the table, dated like the lines, the opening balance
// (type 10), the turnover of each mark (82) and the closing balance (86).
inline const QByteArray kLatvianMarksCsv =
    "\"Klienta konts\";\"Ieraksta tips\";\"Datums\";\"Sa\xF2\xE7m\xE7js/Maks\xE2t\xE2js\";\"Inform\xE2" "cija sa"
    "\xF2\xE7m\xE7jam\";\"Summa\";\"Val\xFBta\";\"Debets/Kred\xEEts\";\"Arh\xEEva kods\";\"Maks\xE2juma veids\";\"R"
    "efernces numurs\";\"Dokumenta numurs\";\r\n"
    "\"LV12HABA0551012345678\";\"10\";\"01.06.2024\";\"\";\"S\xE2kuma atlikums\";\"1234,56\";\"EUR\";\"K\";\"\";\"A"
    "S\";\"\";\"\";\r\n"
    "\"LV12HABA0551012345678\";\"20\";\"03.06.2024\";\"SIA Rimi Latvia\";\"PIRKUMS 4567** 03.06.24 RIMI TEIKA RIGA"
    "\";\"23,45\";\"EUR\";\"D\";\"2024060300123456\";\"KOM\";\"\";\"\";\r\n"
    "\"LV12HABA0551012345678\";\"20\";\"05.06.2024\";\"SIA Darba Dev\xE7js\";\"Alga par maiju\";\"1850,00\";\"EUR\""
    ";\"K\";\"2024060500234567\";\"MK\";\"\";\"1\";\r\n"
    "\"LV12HABA0551012345678\";\"20\";\"10.06.2024\";\"AS Latvenergo\";\"R\xE7\xEDins Nr. 123456789 elektroener\xEC"
    "ija\";\"42,18\";\"EUR\";\"D\";\"2024061000345678\";\"MK\";\"\";\"2\";\r\n"
    "\"LV12HABA0551012345678\";\"20\";\"14.06.2024\";\"J\xE2nis B\xE7rzi\xF2\xF0\";\"Par \xEEri j\xFBnijs\";\"400,0"
    "0\";\"EUR\";\"D\";\"2024061400456789\";\"MK\";\"\";\"3\";\r\n"
    "\"LV12HABA0551012345678\";\"20\";\"20.06.2024\";\"\";\"Skaidras naudas izmaksa bankom\xE2t\xE2\";\"60,00\";\"E"
    "UR\";\"D\";\"2024062000567890\";\"ATM\";\"\";\"\";\r\n"
    "\"LV12HABA0551012345678\";\"82\";\"30.06.2024\";\"\";\"Apgroz\xEEjums\";\"525,63\";\"EUR\";\"D\";\"\";\"LS\";"
    "\"\";\"\";\r\n"
    "\"LV12HABA0551012345678\";\"82\";\"30.06.2024\";\"\";\"Apgroz\xEEjums\";\"1850,00\";\"EUR\";\"K\";\"\";\"LS\";"
    "\"\";\"\";\r\n"
    "\"LV12HABA0551012345678\";\"86\";\"30.06.2024\";\"\";\"Beigu atlikums\";\"2558,93\";\"EUR\";\"K\";\"\";\"LS\";"
    "\"\";\"\";\r\n";

// A Taiwanese bank's export in Big5: the account and the period above the header (交易日期, 帳務日期, 說明,
// 支出, 存入, 餘額, 備註), dates in years of the Republic of China (113 is 2024), whole dollars grouped by
// commas, money out and in apart, the balance, and the counterparty in the notes.
inline const QByteArray kTaiwaneseEraYearsCsv =
    "\xB1" "b\xB8\xB9\xA1G,012-50-123456-7\r\n"
    "\xAC" "d\xB8\xDF\xB4\xC1\xB6\xA1\xA1G,113/06/01 ~ 113/06/30\r\n"
    "\xA5\xE6\xA9\xF6\xA4\xE9\xB4\xC1,\xB1" "b\xB0\xC8\xA4\xE9\xB4\xC1,\xBB\xA1\xA9\xFA,\xA4\xE4\xA5X,\xA6s\xA4J,"
    "\xBEl\xC3" "B,\xB3\xC6\xB5\xF9\r\n"
    "113/06/03,113/06/03,\xB8\xF3\xA6\xE6\xC2\xE0\xA4J,,\"35,000\",\"85,000\",\xA5\xDC\xBD" "d\xAC\xEC\xA7\xDE\xAA"
    "\xD1\xA5\xF7\xA6\xB3\xAD\xAD\xA4\xBD\xA5q\xC1~\xB8\xEA\r\n"
    "113/06/05,113/06/05,\xAA\xF7\xBF\xC4\xA5" "d\xAE\xF8\xB6O,\"1,280\",,\"83,720\",\xA5\xFE\xC1p\xBA\xD6\xA7Q\xA4"
    "\xA4\xA4\xDF\r\n"
    "113/06/12,113/06/12,\xA6\xDB\xB0\xCA\xA6\xA9\xC3\xBA,\"2,345\",,\"81,375\",\xA5x\xC6W\xB9q\xA4O\xA4\xBD\xA5q"
    "\xB9q\xB6O\r\n"
    "113/06/18,113/06/18,\xB8\xF3\xA6\xE6\xB4\xA3\xB4\xDA,\"3,000\",,\"78,375\",ATM \xA5x\xA5_\r\n"
    "113/06/25,113/06/25,\xBA\xF4\xB8\xF4\xC2\xE0\xB1" "b,\"12,000\",,\"66,375\",\xA9\xD0\xAF\xB2 \xA4\xFD\xA4j\xA9"
    "\xFA\r\n";

// A Chinese bank's account history in GB18030: the card and the period above the header, each line's
// amount twice in two unsigned columns, as made (交易金额(收入), 交易金额(支出)) and as booked (记账金额),
// the balance (余额) and the counterparty's name (对方户名) last.
inline const QByteArray kChineseUnsignedPairsCsv =
    "\xCA\xBE\xC0\xFD\xD2\xF8\xD0\xD0\xBD\xE8\xBC\xC7\xBF\xA8\xD5\xCB\xBB\xA7\xC0\xFA\xCA\xB7\xC3\xF7\xCF\xB8\xC7"
    "\xE5\xB5\xA5\r\n"
    "\xBF\xA8\xBA\xC5\xA3\xBA,6222 0212 3456 7890 123\r\n"
    "\xC6\xF0\xD6\xB9\xC8\xD5\xC6\xDA\xA3\xBA,2024-05-01,\xD6\xC1,2024-05-31\r\n"
    "\xBD\xBB\xD2\xD7\xC8\xD5\xC6\xDA,\xD5\xAA\xD2\xAA,\xBD\xBB\xD2\xD7\xB3\xA1\xCB\xF9,\xBD\xBB\xD2\xD7\xB9\xFA"
    "\xBC\xD2\xBB\xF2\xB5\xD8\xC7\xF8\xBC\xF2\xB3\xC6,\xB3\xAE/\xBB\xE3,\xBD\xBB\xD2\xD7\xBD\xF0\xB6\xEE(\xCA\xD5"
    "\xC8\xEB),\xBD\xBB\xD2\xD7\xBD\xF0\xB6\xEE(\xD6\xA7\xB3\xF6),\xBD\xBB\xD2\xD7\xB1\xD2\xD6\xD6,\xBC\xC7\xD5\xCB"
    "\xBD\xF0\xB6\xEE(\xCA\xD5\xC8\xEB),\xBC\xC7\xD5\xCB\xBD\xF0\xB6\xEE(\xD6\xA7\xB3\xF6),\xBC\xC7\xD5\xCB\xB1\xD2"
    "\xD6\xD6,\xD3\xE0\xB6\xEE,\xB6\xD4\xB7\xBD\xBB\xA7\xC3\xFB\r\n"
    "2024-05-06,\xCF\xFB\xB7\xD1,\xB2\xC6\xB8\xB6\xCD\xA8-\xC3\xC0\xCD\xC5\xCD\xE2\xC2\xF4,CHN,\xB3\xAE,,38.50,\xC8"
    "\xCB\xC3\xF1\xB1\xD2,,38.50,\xC8\xCB\xC3\xF1\xB1\xD2,\"8,961.50\",\xC3\xC0\xCD\xC5\r\n"
    "2024-05-10,\xB9\xA4\xD7\xCA,\xC9\xCF\xBA\xA3\xCA\xBE\xC0\xFD\xD0\xC5\xCF\xA2\xBC\xBC\xCA\xF5\xD3\xD0\xCF\xDE"
    "\xB9\xAB\xCB\xBE,CHN,\xB3\xAE,\"18,500.00\",,\xC8\xCB\xC3\xF1\xB1\xD2,\"18,500.00\",,\xC8\xCB\xC3\xF1\xB1\xD2,"
    "\"27,461.50\",\xC9\xCF\xBA\xA3\xCA\xBE\xC0\xFD\xD0\xC5\xCF\xA2\xBC\xBC\xCA\xF5\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE"
    "\r\n"
    "2024-05-15,\xD7\xAA\xD5\xCB,\xCA\xD6\xBB\xFA\xD2\xF8\xD0\xD0,CHN,\xB3\xAE,,\"3,000.00\",\xC8\xCB\xC3\xF1\xB1"
    "\xD2,,\"3,000.00\",\xC8\xCB\xC3\xF1\xB1\xD2,\"24,461.50\",\xD5\xC5\xC8\xFD\r\n"
    "2024-05-20,\xCF\xFB\xB7\xD1,\xD6\xA7\xB8\xB6\xB1\xA6-\xBA\xD0\xC2\xED\xCF\xCA\xC9\xFA,CHN,\xB3\xAE,,256.80,"
    "\xC8\xCB\xC3\xF1\xB1\xD2,,256.80,\xC8\xCB\xC3\xF1\xB1\xD2,\"24,204.70\",\xBA\xD0\xC2\xED\r\n"
    "2024-05-28,\xB4\xFA\xBF\xDB,\xB9\xFA\xCD\xF8\xC9\xCF\xBA\xA3\xB5\xE7\xC1\xA6,CHN,\xB3\xAE,,312.60,\xC8\xCB\xC3"
    "\xF1\xB1\xD2,,312.60,\xC8\xCB\xC3\xF1\xB1\xD2,\"23,892.10\",\xB9\xFA\xCD\xF8\xC9\xCF\xBA\xA3\xCA\xD0\xB5\xE7"
    "\xC1\xA6\xB9\xAB\xCB\xBE\r\n";

} // namespace ledra::fixtures
