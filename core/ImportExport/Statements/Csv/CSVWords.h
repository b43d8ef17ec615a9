#pragma once

#include <QStringView>

// The words the CSV reader knows, by what they name, lower case, each table tried in its order. They
// are data: a language or a bank's wording is a row added here, and no code changes.
namespace ledra::CSVWords {

// Header words, lower case, tried in list order. Besides English, the words German, French, Dutch,
// Spanish, Italian, Polish, Portuguese, Latvian, Chinese, Japanese, Korean and Turkish banks print. Words of
// the scripts without spaces are matched whole: "交易日期" and "日期" are two rows.
inline constexpr QStringView kDateHeaders[] = {
    u"trans. date",  u"trans date",      u"transaction date", u"posting date",    u"post date",
    u"date",         u"posted",          u"posted date",      u"created",         u"created date",
    u"date created", u"booking date",    u"buchungstag",      u"buchungsdatum",   u"datum",
    u"date opération", u"date d'opération", u"date operation", u"date comptable", u"boekdatum",
    u"fecha",        u"fecha operación", u"fecha de operación", u"data",          u"data operazione",
    u"data contabile", u"value date",    u"wertstellung",     u"valuta",          u"valutadatum",
    u"date de valeur", u"date valeur",   u"rentedatum",       u"fecha valor",     u"fecha de valor",
    u"data valuta",  u"datums",
    u"交易日期", u"记账日期", u"日期", u"取引日", u"日付", u"거래일자", u"거래일", u"거래일시", u"tarih", u"işlem tarihi"};
// The day the money was valued rather than booked: a date column only when no other is.
inline constexpr QStringView kValueDateHeaders[] = {u"value date",     u"wertstellung", u"valuta",     u"valutadatum",
                                             u"date de valeur", u"date valeur",  u"rentedatum", u"fecha valor",
                                             u"fecha de valor", u"data valuta",  u"data di valuta",
                                             u"data waluty",    u"data valor"};
// The day the bank booked the line, and the day the card was used or the order given: where a file
// has both, the line's date is the booking date, whichever column stands first.
inline constexpr QStringView kBookingDateHeaders[] = {
    u"posting date", u"post date",     u"posted date",   u"booking date",  u"buchungstag",  u"buchungsdatum",
    u"bokföringsdag", u"bokforingsdag", u"bokføringsdato", u"bogføringsdato", u"kirjauspäivä", u"boekdatum",
    u"date comptable", u"data contabile", u"data księgowania", u"könyvelés dátuma", u"记账日期"};
inline constexpr QStringView kPurchaseDateHeaders[] = {
    u"trans. date",     u"trans date",     u"transaction date", u"purchase date", u"transaktionsdag",
    u"transaktionsdatum", u"kaufdatum",    u"belegdatum",       u"date d'achat",  u"maksupäivä",
    u"data operacji",   u"交易日期"};
// The counterparty's name (German, Polish, French, Dutch, Spanish, Italian) comes before the words
// of a description, title or purpose, which are the memo where a counterparty is named.
inline constexpr QStringView kPayeeHeaders[] = {u"payee",        u"description",  u"merchant",   u"name",
                                         u"original description", u"narrative", u"counterparty",
                                         u"counterparty name", u"beneficiary", u"beneficiary name",
                                         u"auftraggeber/empfänger", u"begünstigter/zahlungspflichtiger",
                                         u"empfänger/zahlungspflichtiger", u"beguenstigter/zahlungspflichtiger",
                                         u"auftraggeber/empfaenger", u"auftraggeber", u"empfänger",
                                         u"zahlungsempfänger", u"begünstigter", u"beguenstigter",
                                         u"empfaenger",   u"zahlungsempfaenger", u"nadawca / odbiorca",
                                         u"odbiorca / nadawca", u"nadawca/odbiorca", u"odbiorca/nadawca",
                                         u"dane kontrahenta", u"kontrahent", u"odbiorca", u"nadawca",
                                         u"nom de la contrepartie", u"nom du bénéficiaire", u"contrepartie",
                                         u"bénéficiaire", u"tiers",       u"naam tegenpartij", u"tegenpartij",
                                         u"naam / omschrijving", u"naam", u"beneficiario", u"ordenante",
                                         u"controparte",  u"libellé",     u"libelle",    u"concepto",
                                         u"descrizione",  u"descripción",  u"descripcion", u"descrição",
                                         u"descricao",    u"desc",        u"saņēmējs/maksātājs",
                                         u"maksātājs/saņēmējs", u"saņēmējs", u"maksātājs",
    u"对方户名", u"对方账户名称", u"交易对方", u"对方名称", u"お取引先", u"取引先", u"거래처", u"받는분", u"보낸분", u"내용", u"alıcı", u"açıklama"};
inline constexpr QStringView kMemoHeaders[] = {u"memo",          u"notes",      u"details",     u"extended details",
                                        u"verwendungszweck", u"buchungstext", u"détails", u"mededelingen",
                                        u"omschrijving",  u"observaciones", u"causale",  u"tytuł",
                                        u"tytul",         u"tytuł operacji", u"communication", u"reference text",
                                        u"informācija saņēmējam", u"maksājuma mērķis",
    u"交易摘要", u"摘要", u"备注", u"附言", u"用途", u"備考", u"적요", u"메모"};
inline constexpr QStringView kAmountHeaders[] = {u"amount", u"transaction amount", u"amount ($)", u"amount (usd)",
                                          u"amt",    u"net",                u"total",      u"value",
                                          u"betrag", u"umsatz",             u"montant",    u"bedrag",
                                          u"importe", u"importo",           u"kwota",      u"valor",
                                          u"summa",
    u"交易金额", u"金额", u"金額", u"お取引金額", u"거래금액", u"금액", u"tutar", u"işlem tutarı"};
// An amount that already has the fees taken off.
inline constexpr QStringView kNetHeaders[] = {u"net", u"net amount", u"netto", u"montant net", u"importe neto",
                                       u"valor líquido"};
// A fee charged on the line beside its amount.
inline constexpr QStringView kFeeHeaders[] = {u"fee",       u"fees",      u"fee amount", u"total fees", u"gebühr",
                                       u"gebühren",  u"gebuehr",   u"entgelt",    u"frais",      u"commission",
                                       u"comisión",  u"comision",  u"comissão",   u"tarifa",     u"commissione",
                                       u"prowizja",  u"opłata",    u"gebyr",      u"poplatek",   u"kosten"};
// The currency of each line.
inline constexpr QStringView kCurrencyHeaders[] = {u"currency", u"currency code", u"ccy",    u"währung", u"waehrung",
                                            u"devise",   u"devise du compte", u"divisa", u"moeda", u"moneda",
                                            u"waluta",   u"měna",     u"mena",     u"valūta",
    u"币种", u"通貨", u"통화", u"para birimi", u"döviz"};
// What kind of line it is ("General Currency Conversion"): the payee of a line that names none.
inline constexpr QStringView kTypeHeaders[] = {u"type", u"transaction type", u"typ", u"typ transakcji", u"tipo",
                                        u"type de transaction", u"umsatzart"};
inline constexpr QStringView kDebitHeaders[] = {u"debit",   u"outflow",     u"withdrawal", u"charge",   u"payment",
                                         u"debits",  u"withdrawals", u"paid out",   u"money out", u"soll",
                                         u"lastschrift", u"belastung", u"débit",    u"debet",    u"cargo",
                                         u"cargos",  u"debe",        u"addebiti",   u"uscite",   u"dare",
                                         u"débito",  u"debito",
    u"支出金额", u"支出", u"出金", u"出金額", u"お引出し", u"お支払金額", u"출금액", u"출금", u"찾으신금액", u"borç"};
inline constexpr QStringView kCreditHeaders[] = {u"credit",  u"inflow",   u"deposit",  u"credits", u"deposits",
                                          u"paid in", u"money in", u"haben",    u"gutschrift", u"crédit",
                                          u"abono",   u"abonos",   u"haber",    u"accrediti", u"entrate",
                                          u"avere",   u"crédito",  u"credito",
    u"收入金额", u"收入", u"入金", u"入金額", u"お預入れ", u"입금액", u"입금", u"맡기신금액", u"alacak"};
inline constexpr QStringView kNumberHeaders[] = {u"check", u"check number", u"ref",    u"reference",
                                          u"number", u"cheque",      u"cheque number", u"referenz",
                                          u"référence", u"referencia", u"num"};
inline constexpr QStringView kCategoryHeaders[] = {u"category", u"type", u"kategorie", u"catégorie", u"categorie",
                                            u"categoría", u"categoria"};
// A running balance is never the amount.
inline constexpr QStringView kBalanceHeaders[] = {u"balance", u"running balance", u"solde", u"kontostand", u"saldo",
                                           u"balans",
    u"账户余额", u"余额", u"残高", u"差引残高", u"잔액", u"거래후잔액", u"bakiye"};
// Headers that name no field the reader fills but mark a header row all the same: currency,
// account numbers, booking state.
inline constexpr QStringView kOtherHeaders[] = {u"currency", u"währung",  u"waehrung",  u"devise",   u"divisa",
                                         u"iban",     u"bic",      u"blz",       u"konto",    u"kontonummer",
                                         u"account",  u"status",   u"info",      u"vorgang",  u"kundenreferenz",
                                         u"mandatsreferenz", u"gläubiger id", u"buchungsinformation", u"s h",
                                         u"state",    u"statut",   u"estado",    u"stato",    u"time",
                                         u"gross",    u"numer konta", u"nr rachunku",
    u"交易时间", u"时间", u"時刻", u"거래시간", u"시간", u"saat"};
// A leading count of the rows is neither date nor amount.
inline constexpr QStringView kRowNumberHeaders[] = {u"#", u"nr", u"nr.", u"no", u"no.", u"n°", u"nº", u"pos", u"pos.",
                                             u"lfd. nr.", u"lfd nr", u"row"};

// A date cell that says the line is not booked yet, as banks write it in the languages whose
// headers are known.
inline constexpr QStringView kPendingWords[] = {
    u"pending",    u"authorized",  u"authorised",  u"processing",   u"not yet booked", u"vorgemerkt",
    u"vormerkung", u"ausstehend",  u"in bearbeitung", u"en attente", u"en cours",      u"à venir",
    u"in behandeling", u"in afwachting", u"pendiente", u"en proceso", u"in sospeso",   u"in attesa"};

// A line the export adds for the balance at the start or the end of the period.
inline constexpr QStringView kOpeningBalanceWords[] = {u"anfangssaldo",  u"alter kontostand", u"opening balance",
                                           u"solde initial", u"solde de début",  u"saldo iniziale",
                                           u"saldo inicial", u"beginsaldo",      u"startsaldo",
                                           u"saldo anterior", u"saldo początkowe", u"saldo otwarcia",
                                           u"počáteční zůstatek", u"saldo precedente", u"previous balance"};
inline constexpr QStringView kClosingBalanceWords[] = {u"endsaldo",        u"schlusssaldo",   u"neuer kontostand",
                                           u"closing balance", u"solde final",    u"solde de fin",
                                           u"saldo finale",    u"saldo final",    u"eindsaldo",
                                           u"saldo atual",     u"saldo końcowe",  u"saldo zamknięcia",
                                           u"konečný zůstatek", u"saldo disponível", u"saldo disponivel"};
// Written alone, or as the day's balance between the lines: which end it stands at decides.
inline constexpr QStringView kEitherBalanceWords[] = {u"saldo do dia", u"saldo del día", u"saldo del dia"};

// A status cell saying the line never will be booked.
inline constexpr QStringView kNotBooked[] = {
    u"reverted",   u"declined",   u"failed",      u"cancelled",   u"canceled",    u"rejected",
    u"refused",    u"voided",     u"storniert",   u"abgelehnt",   u"fehlgeschlagen", u"abgebrochen",
    u"annulé",     u"annulée",    u"annule",      u"refusé",      u"refusée",     u"échoué",
    u"rechazado",  u"rechazada",  u"cancelado",   u"cancelada",   u"anulado",     u"anulada",
    u"estornado",  u"estornada",  u"recusado",    u"recusada",    u"annullato",   u"annullata",
    u"rifiutato",  u"rifiutata",  u"stornato",    u"geannuleerd", u"geweigerd",   u"mislukt",
    u"anulowana",  u"anulowano",  u"odrzucona",   u"odrzucono",   u"zrušeno",     u"zamítnuto",
    u"afvist",     u"annulleret", u"avvisad",     u"makulerad"};

// Currencies written as a word before or after the figure ("18.500,00 TL", "R 1 234.56", "kr 450"),
// besides the symbols ("€", "₹") and any three-letter code in capitals ("12.00 EUR"), which need no
// row here. Compared in any letter case.
inline constexpr QStringView kCurrencyWords[] = {u"R",   u"kr",  u"kr.", u"zł",  u"zl",  u"Kč",  u"Ft",  u"TL",
                                                 u"Rs",  u"Rs.", u"lei", u"лв",  u"Rp",  u"RM",  u"Fr.", u"Fr",
                                                 u"Sfr", u"元",  u"円",  u"원",  u"₺"};
// The letters after a figure that say on which side it stands: debit (money out, or a balance
// overdrawn) and credit.
inline constexpr QStringView kDebitSuffixes[] = {u"dr", u"d"};
inline constexpr QStringView kCreditSuffixes[] = {u"cr", u"c"};

// The header of a column of debit or credit letters beside unsigned amounts.
inline constexpr QStringView kIndicatorHeaders[] = {u"dr", u"cr", u"debit", u"credit", u"indicator", u"sign",
                                             u"type", u"d c", u"af bij", u"s h", u"soll haben"};

} // namespace ledra::CSVWords
