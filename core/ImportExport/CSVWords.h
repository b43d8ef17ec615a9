#pragma once

#include <QStringView>

// The words the CSV reader knows, by what they name, lower case, each table tried in its order. They
// are data: a language or a bank's wording is a row added here, and no code changes.
namespace ledra::CSVWords {

// Header words, lower case, tried in list order. Besides English, the words German, French,
// Dutch, Spanish and Italian banks print.
inline constexpr QStringView kDateHeaders[] = {
    u"trans. date",  u"trans date",      u"transaction date", u"posting date",    u"post date",
    u"date",         u"posted",          u"posted date",      u"created",         u"created date",
    u"date created", u"booking date",    u"buchungstag",      u"buchungsdatum",   u"datum",
    u"date opération", u"date d'opération", u"date operation", u"date comptable", u"boekdatum",
    u"fecha",        u"fecha operación", u"fecha de operación", u"data",          u"data operazione",
    u"data contabile", u"value date",    u"wertstellung",     u"valuta",          u"valutadatum",
    u"date de valeur", u"date valeur",   u"rentedatum",       u"fecha valor",     u"fecha de valor",
    u"data valuta"};
// The day the money was valued rather than booked: a date column only when no other is.
inline constexpr QStringView kValueDateHeaders[] = {u"value date",     u"wertstellung", u"valuta",     u"valutadatum",
                                             u"date de valeur", u"date valeur",  u"rentedatum", u"fecha valor",
                                             u"fecha de valor", u"data valuta",  u"data di valuta",
                                             u"data waluty",    u"data valor"};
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
                                         u"descrizione",  u"descripción",  u"descripcion", u"desc"};
inline constexpr QStringView kMemoHeaders[] = {u"memo",          u"notes",      u"details",     u"extended details",
                                        u"verwendungszweck", u"buchungstext", u"détails", u"mededelingen",
                                        u"omschrijving",  u"observaciones", u"causale",  u"tytuł",
                                        u"tytul",         u"tytuł operacji", u"communication", u"reference text"};
inline constexpr QStringView kAmountHeaders[] = {u"amount", u"transaction amount", u"amount ($)", u"amount (usd)",
                                          u"amt",    u"net",                u"total",      u"value",
                                          u"betrag", u"umsatz",             u"montant",    u"bedrag",
                                          u"importe", u"importo",           u"kwota",      u"valor"};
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
                                            u"waluta",   u"měna",     u"mena"};
// What kind of line it is ("General Currency Conversion"): the payee of a line that names none.
inline constexpr QStringView kTypeHeaders[] = {u"type", u"transaction type", u"typ", u"typ transakcji", u"tipo",
                                        u"type de transaction", u"umsatzart"};
inline constexpr QStringView kDebitHeaders[] = {u"debit",   u"outflow",     u"withdrawal", u"charge",   u"payment",
                                         u"debits",  u"withdrawals", u"paid out",   u"money out", u"soll",
                                         u"lastschrift", u"belastung", u"débit",    u"debet",    u"cargo",
                                         u"cargos",  u"debe",        u"addebiti",   u"uscite",   u"dare"};
inline constexpr QStringView kCreditHeaders[] = {u"credit",  u"inflow",   u"deposit",  u"credits", u"deposits",
                                          u"paid in", u"money in", u"haben",    u"gutschrift", u"crédit",
                                          u"abono",   u"abonos",   u"haber",    u"accrediti", u"entrate",
                                          u"avere"};
inline constexpr QStringView kNumberHeaders[] = {u"check", u"check number", u"ref",    u"reference",
                                          u"number", u"cheque",      u"cheque number", u"referenz",
                                          u"référence", u"referencia", u"num"};
inline constexpr QStringView kCategoryHeaders[] = {u"category", u"type", u"kategorie", u"catégorie", u"categorie",
                                            u"categoría", u"categoria"};
// A running balance is never the amount.
inline constexpr QStringView kBalanceHeaders[] = {u"balance", u"running balance", u"solde", u"kontostand", u"saldo",
                                           u"balans"};
// Headers that name no field the reader fills but mark a header row all the same: currency,
// account numbers, booking state.
inline constexpr QStringView kOtherHeaders[] = {u"currency", u"währung",  u"waehrung",  u"devise",   u"divisa",
                                         u"iban",     u"bic",      u"blz",       u"konto",    u"kontonummer",
                                         u"account",  u"status",   u"info",      u"vorgang",  u"kundenreferenz",
                                         u"mandatsreferenz", u"gläubiger id", u"buchungsinformation", u"s h",
                                         u"state",    u"statut",   u"estado",    u"stato",    u"time",
                                         u"gross",    u"numer konta", u"nr rachunku"};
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

// The header of a column of debit or credit letters beside unsigned amounts.
inline constexpr QStringView kIndicatorHeaders[] = {u"dr", u"cr", u"debit", u"credit", u"indicator", u"sign",
                                             u"type", u"d c", u"af bij", u"s h", u"soll haben"};

} // namespace ledra::CSVWords
