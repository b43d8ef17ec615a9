#pragma once

#include <QByteArray>

// Small statement files in layouts whose amounts, names and header words need the cells read for
// what they hold, shared by the reader tests and the import sheet's tests.
namespace ledra::fixtures {

// A Turkish bank: the currency after every amount and balance, decimal commas with point grouping.
inline const QByteArray kTurkishBankCsv =
    "Tarih;A\xC3\xA7\xC4\xB1klama;Tutar;Bakiye\n"
    "02.04.2024;M\xC4\xB0GROS KADIK\xC3\x96Y;-1.245,90 TL;16.754,10 TL\n"
    "05.04.2024;K\xC4\xB0RA N\xC4\xB0SAN;-18.500,00 TL;-1.745,90 TL\n"
    "10.04.2024;MAA\xC5\x9E \xC3\x96" "DEMES\xC4\xB0;42.000,00 TL;40.254,10 TL\n"
    "12.04.2024;TURKCELL FATURA;-389,99 TL;39.864,11 TL\n";

// A South African bank: five lines of account facts above the header, the opening balance among
// them, and amounts and balances with Dr or Cr after them, spaces grouping the thousands; the last
// line leaves the account overdrawn.
inline const QByteArray kSouthAfricanBankCsv =
    "Account Holder,Mr T Nkosi\n"
    "Account Number,62012345678\n"
    "Account Type,Cheque Account\n"
    "Statement Period,01 Mar 2024 to 31 Mar 2024\n"
    "Opening Balance,8 412.30 Cr\n"
    "Date,Description,Amount,Balance\n"
    "2024/03/01,WOOLWORTHS SANDTON,1 145.00 Dr,7 267.30 Cr\n"
    "2024/03/05,SALARY ACME (PTY) LTD,24 850.00 Cr,32 117.30 Cr\n"
    "2024/03/08,CITY OF JOBURG RATES,2 310.45 Dr,29 806.85 Cr\n"
    "2024/03/15,ENGEN GARAGE,875.20 Dr,28 931.65 Cr\n"
    "2024/03/20,BOND PAYMENT,29 576.22 Dr,644.57 Dr\n";

// A Chinese bank in GB18030: the date and the time of day apart, money in before money out, the
// balance, the counterparty and a short summary of the kind of line.
inline const QByteArray kChineseBankCsv =
    "\xBD\xBB\xD2\xD7\xC8\xD5\xC6\xDA,\xBD\xBB\xD2\xD7\xCA\xB1\xBC\xE4,\xCA\xD5\xC8\xEB\xBD\xF0\xB6\xEE,\xD6\xA7\xB3\xF6\xBD\xF0\xB6\xEE,\xD5\xCB\xBB\xA7\xD3\xE0\xB6\xEE,\xB6\xD4\xB7\xBD\xBB\xA7\xC3\xFB,\xBD\xBB\xD2\xD7\xD5\xAA\xD2\xAA\n"
    "2024-03-01,08:12:45,,35.50,9964.50,\xD0\xC7\xB0\xCD\xBF\xCB\xBF\xA7\xB7\xC8,\xCF\xFB\xB7\xD1\n"
    "2024-03-03,12:05:36,,268.00,9696.50,\xD3\xC0\xBB\xD4\xB3\xAC\xCA\xD0,\xCF\xFB\xB7\xD1\n"
    "2024-03-05,02:15:09,15000.00,,24696.50,\xC9\xCF\xBA\xA3\xC3\xF7\xD4\xB6\xBF\xC6\xBC\xBC\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE,\xB4\xFA\xB7\xA2\xB9\xA4\xD7\xCA\n"
    "2024-03-08,19:40:11,,4500.00,20196.50,\xD5\xC5\xCE\xB0,\xD7\xAA\xD5\xCB\n"
    "2024-03-12,10:22:03,,126.80,20069.70,\xD6\xD0\xB9\xFA\xD2\xC6\xB6\xAF,\xBD\xC9\xB7\xD1\n"
    "2024-03-15,21:03:58,200.00,,20269.70,\xC0\xEE\xC4\xC8,\xD7\xAA\xD5\xCB\n"
    "2024-03-20,14:30:00,,89.90,20179.80,\xBE\xA9\xB6\xAB\xC9\xCC\xB3\xC7,\xCF\xFB\xB7\xD1\n";

// A German bank naming the ordering party and the recipient apart, the account holder named above
// the header and standing in one of the two on every line.
inline const QByteArray kGermanTwoNameCsv =
    "Kontoinhaber;Erika Musterfrau\n"
    "IBAN;DE12 5001 0517 0648 4898 90\n"
    "Zeitraum;01.04.2024 - 30.04.2024\n"
    "Buchungstag;Valuta;Auftraggeber;Empf\xC3\xA4nger;Verwendungszweck;Betrag\n"
    "02.04.2024;02.04.2024;Erika Musterfrau;Stadtwerke K\xC3\xB6ln;Abschlag April Vertragskonto 4711;-92,00\n"
    "05.04.2024;05.04.2024;Arbeitgeber GmbH;Erika Musterfrau;Gehalt April Personalnummer 0815;3.150,00\n"
    "09.04.2024;09.04.2024;Erika Musterfrau;REWE Markt;Kartenzahlung girocard 09.04. 18:22;-54,37\n"
    "15.04.2024;15.04.2024;Max Mustermann;Erika Musterfrau;Anteil Miete April Wohnung 3;400,00\n";

// A Korean bank: the date with the time of day, the kind of line, the counterparty, money out and
// money in apart in whole won, the balance.
inline const QByteArray kKoreanBankCsv =
    "\xEA\xB1\xB0\xEB\x9E\x98\xEC\x9D\xBC\xEC\x8B\x9C,\xEC\xA0\x81\xEC\x9A\x94,\xEB\xB3\xB4\xEB\x82\xB8\xEB\xB6\x84/\xEB\xB0\x9B\xEB\x8A\x94\xEB\xB6\x84,\xEC\xB6\x9C\xEA\xB8\x88\xEC\x95\xA1,\xEC\x9E\x85\xEA\xB8\x88\xEC\x95\xA1,\xEC\x9E\x94\xEC\x95\xA1\n"
    "2024.03.04 12:31:05,\xEC\xB2\xB4\xED\x81\xAC\xEC\xB9\xB4\xEB\x93\x9C,GS25 \xEC\x97\xAD\xEC\x82\xBC\xEC\xA0\x90,4500,,995500\n"
    "2024.03.05 09:00:12,\xEA\xB8\x89\xEC\x97\xAC,\xEC\xA3\xBC\xEC\x8B\x9D\xED\x9A\x8C\xEC\x82\xAC \xED\x95\x9C\xEB\xB9\x9B,,3000000,3995500\n"
    "2024.03.07 18:45:40,\xEC\xB2\xB4\xED\x81\xAC\xEC\xB9\xB4\xEB\x93\x9C,\xEC\x9D\xB4\xEB\xA7\x88\xED\x8A\xB8 \xEC\x84\xB1\xEC\x88\x98\xEC\xA0\x90,32000,,3963500\n";

} // namespace ledra::fixtures
