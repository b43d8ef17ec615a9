#include "ImportExport/CSVParser.h"

#include "ImportExport/DocumentText.h"
#include "ImportExport/StatementText.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <limits>

namespace ledra::CSVParser {

namespace {

// The guesses look at the first rows only, so a long file is suggested for as fast as a short one.
constexpr std::size_t kSampleRows = 400;
// Where the forms with a two-digit year start in dateFormats().
constexpr qsizetype kFirstTwoDigitYearFormat = 7;

// Header words, lower case, tried in list order. Besides English, the words German, French,
// Dutch, Spanish and Italian banks print.
constexpr QStringView kDateHeaders[] = {
    u"trans. date",  u"trans date",      u"transaction date", u"posting date",    u"post date",
    u"date",         u"posted",          u"posted date",      u"created",         u"created date",
    u"date created", u"booking date",    u"buchungstag",      u"buchungsdatum",   u"datum",
    u"date opération", u"date d'opération", u"date operation", u"date comptable", u"boekdatum",
    u"fecha",        u"fecha operación", u"fecha de operación", u"data",          u"data operazione",
    u"data contabile", u"value date",    u"wertstellung",     u"valuta",          u"valutadatum",
    u"date de valeur", u"date valeur",   u"rentedatum",       u"fecha valor",     u"fecha de valor",
    u"data valuta"};
// The day the money was valued rather than booked: a date column only when no other is.
constexpr QStringView kValueDateHeaders[] = {u"value date",     u"wertstellung", u"valuta",     u"valutadatum",
                                             u"date de valeur", u"date valeur",  u"rentedatum", u"fecha valor",
                                             u"fecha de valor", u"data valuta",  u"data di valuta",
                                             u"data waluty",    u"data valor"};
// The counterparty's name (German, Polish, French, Dutch, Spanish, Italian) comes before the words
// of a description, title or purpose, which are the memo where a counterparty is named.
constexpr QStringView kPayeeHeaders[] = {u"payee",        u"description",  u"merchant",   u"name",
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
constexpr QStringView kMemoHeaders[] = {u"memo",          u"notes",      u"details",     u"extended details",
                                        u"verwendungszweck", u"buchungstext", u"détails", u"mededelingen",
                                        u"omschrijving",  u"observaciones", u"causale",  u"tytuł",
                                        u"tytul",         u"tytuł operacji", u"communication", u"reference text"};
constexpr QStringView kAmountHeaders[] = {u"amount", u"transaction amount", u"amount ($)", u"amount (usd)",
                                          u"amt",    u"net",                u"total",      u"value",
                                          u"betrag", u"umsatz",             u"montant",    u"bedrag",
                                          u"importe", u"importo",           u"kwota",      u"valor"};
// An amount that already has the fees taken off.
constexpr QStringView kNetHeaders[] = {u"net", u"net amount", u"netto", u"montant net", u"importe neto",
                                       u"valor líquido"};
// A fee charged on the line beside its amount.
constexpr QStringView kFeeHeaders[] = {u"fee",       u"fees",      u"fee amount", u"total fees", u"gebühr",
                                       u"gebühren",  u"gebuehr",   u"entgelt",    u"frais",      u"commission",
                                       u"comisión",  u"comision",  u"comissão",   u"tarifa",     u"commissione",
                                       u"prowizja",  u"opłata",    u"gebyr",      u"poplatek",   u"kosten"};
// The currency of each line.
constexpr QStringView kCurrencyHeaders[] = {u"currency", u"currency code", u"ccy",    u"währung", u"waehrung",
                                            u"devise",   u"devise du compte", u"divisa", u"moeda", u"moneda",
                                            u"waluta",   u"měna",     u"mena"};
// What kind of line it is ("General Currency Conversion"): the payee of a line that names none.
constexpr QStringView kTypeHeaders[] = {u"type", u"transaction type", u"typ", u"typ transakcji", u"tipo",
                                        u"type de transaction", u"umsatzart"};
constexpr QStringView kDebitHeaders[] = {u"debit",   u"outflow",     u"withdrawal", u"charge",   u"payment",
                                         u"debits",  u"withdrawals", u"paid out",   u"money out", u"soll",
                                         u"lastschrift", u"belastung", u"débit",    u"debet",    u"cargo",
                                         u"cargos",  u"debe",        u"addebiti",   u"uscite",   u"dare"};
constexpr QStringView kCreditHeaders[] = {u"credit",  u"inflow",   u"deposit",  u"credits", u"deposits",
                                          u"paid in", u"money in", u"haben",    u"gutschrift", u"crédit",
                                          u"abono",   u"abonos",   u"haber",    u"accrediti", u"entrate",
                                          u"avere"};
constexpr QStringView kNumberHeaders[] = {u"check", u"check number", u"ref",    u"reference",
                                          u"number", u"cheque",      u"cheque number", u"referenz",
                                          u"référence", u"referencia", u"num"};
constexpr QStringView kCategoryHeaders[] = {u"category", u"type", u"kategorie", u"catégorie", u"categorie",
                                            u"categoría", u"categoria"};
// A running balance is never the amount.
constexpr QStringView kBalanceHeaders[] = {u"balance", u"running balance", u"solde", u"kontostand", u"saldo",
                                           u"balans"};
// Headers that name no field the reader fills but mark a header row all the same: currency,
// account numbers, booking state.
constexpr QStringView kOtherHeaders[] = {u"currency", u"währung",  u"waehrung",  u"devise",   u"divisa",
                                         u"iban",     u"bic",      u"blz",       u"konto",    u"kontonummer",
                                         u"account",  u"status",   u"info",      u"vorgang",  u"kundenreferenz",
                                         u"mandatsreferenz", u"gläubiger id", u"buchungsinformation", u"s h",
                                         u"state",    u"statut",   u"estado",    u"stato",    u"time",
                                         u"gross",    u"numer konta", u"nr rachunku"};
// A leading count of the rows is neither date nor amount.
constexpr QStringView kRowNumberHeaders[] = {u"#", u"nr", u"nr.", u"no", u"no.", u"n°", u"nº", u"pos", u"pos.",
                                             u"lfd. nr.", u"lfd nr", u"row"};

// The words of a header, lower-cased, each run of other characters one space, with a space at
// either end: " posted date ". A synonym is found in a header when its words stand there whole, so
// "Checking Account" is no check number and "Update" no date. A capital after a small letter
// starts a word.
QString headerWords(QStringView header) {
    QString words(QStringLiteral(" "));
    QChar previous;
    for (const QChar c : header) {
        if (c.isLetterOrNumber()) {
            // "JournalDate" and "NetAmount", as programs name their columns, are two words each.
            if (c.isUpper() && previous.isLower())
                words.append(u' ');
            words.append(c.toLower());
        } else if (!words.endsWith(u' ')) {
            words.append(u' ');
        }
        previous = c;
    }
    if (!words.endsWith(u' '))
        words.append(u' ');
    return words;
}

struct Headers {
    QStringList exact;
    QStringList words;
};

Headers headersOf(const QStringList& row) {
    Headers headers;
    for (const QString& field : row) {
        headers.exact.append(field.toLower().trimmed());
        headers.words.append(headerWords(field));
    }
    return headers;
}

// Exact names win over names found as words, and a synonym earlier in the list over a column
// further left. Columns already given to another field are passed over.
template <std::size_t N>
std::optional<std::int64_t> findColumn(const Headers& headers, const QStringView (&synonyms)[N],
                                       const std::vector<std::optional<std::int64_t>>& taken = {},
                                       bool exactOnly = false) {
    const auto free = [&](qsizetype i) {
        return std::none_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == i; });
    };
    for (const QStringView synonym : synonyms)
        for (qsizetype i = 0; i < headers.exact.size(); ++i)
            if (headers.exact[i] == synonym && free(i))
                return i;
    if (exactOnly)
        return std::nullopt;
    for (const QStringView synonym : synonyms) {
        const QString words = headerWords(synonym);
        for (qsizetype i = 0; i < headers.words.size(); ++i)
            if (headers.words[i].contains(words) && free(i))
                return i;
    }
    return std::nullopt;
}

template <std::size_t N> bool headerIs(const Headers& headers, qsizetype column, const QStringView (&synonyms)[N]) {
    if (column < 0 || column >= headers.exact.size())
        return false;
    return std::any_of(std::begin(synonyms), std::end(synonyms), [&](QStringView synonym) {
        if (headers.exact[column] == synonym)
            return true;
        // "#" has no words to find.
        const QString words = headerWords(synonym);
        return words.size() > 1 && headers.words[column].contains(words);
    });
}

// The booking date wins over the value date when the file has both.
std::optional<std::int64_t> dateColumnByHeader(const Headers& headers) {
    std::vector<std::optional<std::int64_t>> valueDates;
    for (qsizetype i = 0; i < headers.exact.size(); ++i)
        if (headerIs(headers, i, kValueDateHeaders))
            valueDates.push_back(i);
    if (const auto booking = findColumn(headers, kDateHeaders, valueDates))
        return booking;
    return findColumn(headers, kDateHeaders);
}

const QString* cell(const QStringList& row, std::optional<std::int64_t> column) {
    if (!column || *column < 0 || *column >= row.size())
        return nullptr;
    return &row[qsizetype(*column)];
}

std::optional<QString> optionalCell(const QStringList& row, std::optional<std::int64_t> column) {
    const QString* text = cell(row, column);
    return text ? nilIfBlank(*text) : std::nullopt;
}

// Apostrophes ("11'373.94", also typed as a closing quote) and spaces, plain, no-break, narrow
// or thin ("1 234,56"), that group the digits of an amount.
bool isGroupingMark(QChar c) {
    return c == u'\'' || c == QChar(0x2019) || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) ||
           c == QChar(0x2009);
}

// How the file writes its amounts, decided once for all its rows.
struct NumberStyle {
    bool decimalComma = false;
    // Apostrophes or spaces between the digits of some amount.
    bool groupingMarks = false;
};

// An amount cell in the form the amount reader takes: "1.234,56" and "1 234,56" of a
// decimal-comma file become "1234.56", "11'373.94" of a decimal-point one "11373.94".
QString decimalPointForm(QStringView text, bool decimalComma) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isGroupingMark(c) || (decimalComma && c == u'.'))
            continue;
        out.append(decimalComma && c == u',' ? QChar(u'.') : c);
    }
    return out;
}

std::optional<MoneyAmount> readAmount(const QString& text, NumberStyle style) {
    if (style.decimalComma || style.groupingMarks)
        return MoneyAmount::parsing(decimalPointForm(text, style.decimalComma));
    return MoneyAmount::parsing(text);
}

// The signed amount of a row: its amount column, or else credit (money in) less debit (money
// out) by magnitude, whatever signs the file gave them. A zero debit with a zero or missing credit
// is no amount, so empty rows of a two-column file are reported rather than imported as zero.
std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t, NumberStyle style) {
    if (const QString* amount = cell(row, t.amountColumn))
        return readAmount(*amount, style);
    const QString* debitText = cell(row, t.debitColumn);
    const MoneyAmount debit =
        (debitText ? readAmount(*debitText, style) : std::nullopt).value_or(MoneyAmount::zero()).magnitude();
    const QString* creditText = cell(row, t.creditColumn);
    const std::optional<MoneyAmount> credit = creditText ? readAmount(*creditText, style) : std::nullopt;
    // Both magnitudes lie in [0, max], so neither difference can overflow.
    if (credit) {
        if (!debit.isZero())
            return credit->magnitude() - debit;
        if (!credit->isZero())
            return credit->magnitude();
        return std::nullopt;
    }
    if (!debit.isZero())
        return debit.negated();
    return std::nullopt;
}

enum class Indicator { none, debit, credit };

Indicator indicatorOf(QStringView text, bool* isWord = nullptr) {
    text = text.trimmed();
    const auto is = [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; };
    if (isWord)
        *isWord = !(is(u"D") || is(u"C") || is(u"S") || is(u"H"));
    // "Af" and "Bij" are the Dutch banks' out and in, "S" and "H" (Soll, Haben) the German ones.
    if (is(u"DR") || is(u"D") || is(u"DEBIT") || is(u"DBIT") || is(u"AF") || is(u"S") || is(u"SOLL"))
        return Indicator::debit;
    if (is(u"CR") || is(u"C") || is(u"CREDIT") || is(u"CRDT") || is(u"BIJ") || is(u"H") || is(u"HABEN"))
        return Indicator::credit;
    return Indicator::none;
}

// The rows of account facts before the header, as many as the grid holds.
std::size_t skippedRows(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return std::min(rows.size(), std::size_t(std::max<std::int64_t>(0, t.skipRows)));
}
std::size_t firstDataRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return skippedRows(rows, t) + (t.hasHeaderRow ? 1 : 0);
}
// The header row; none without one (or when the skipped rows are all there is).
const QStringList* headerRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    const std::size_t at = skippedRows(rows, t);
    return t.hasHeaderRow && at < rows.size() ? &rows[at] : nullptr;
}

// The parts of a numeric date, split at "/", "-" and "." (empty parts ignored); a fourth part
// only marks the text as no date.
struct DateParts {
    std::array<QStringView, 3> parts;
    qsizetype count = 0;
    [[nodiscard]] qsizetype size() const { return count; }
    QStringView operator[](qsizetype i) const { return parts[std::size_t(i)]; }
};

DateParts dateParts(QStringView text, bool withDots) {
    DateParts found;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && found.count <= 3; ++i)
        if (i == text.size() || text[i] == u'/' || text[i] == u'-' || (withDots && text[i] == u'.')) {
            if (i > start) {
                if (found.count < 3)
                    found.parts[std::size_t(found.count)] = text.sliced(start, i - start);
                ++found.count;
            }
            start = i + 1;
        }
    return found;
}

std::optional<LocalDate> calendarDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (!StatementText::isStatementDate(year, month, day))
        return std::nullopt;
    return LocalDate(year, month, day);
}

// "23-Jan-15", "23 Jan 2015", "Jan 23, 2015", "January 23 2015": day and month name in either
// order, then the year.
// With `twoDigitYear` the year must be written with two digits and means 20yy.
std::optional<LocalDate> namedMonthDate(QStringView text, bool dayFirst, bool twoDigitYear = false) {
    QList<QStringView> tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u' ' || text[i] == u'-' || text[i] == u'/' || text[i] == u',' ||
            text[i] == u'.') {
            if (i > start)
                tokens.append(text.sliced(start, i - start));
            start = i + 1;
        }
    if (tokens.size() < 3)
        return std::nullopt;
    const QStringView monthWord = dayFirst ? tokens[1] : tokens[0];
    // "Jan", "Sept" or the whole name, never a longer word that starts like one.
    static constexpr QStringView kMonthNames[] = {u"january", u"february", u"march",     u"april",
                                                  u"may",     u"june",     u"july",      u"august",
                                                  u"september", u"october", u"november", u"december"};
    const std::optional<int> month = DocumentText::monthNumber(monthWord);
    if (!month || (monthWord.size() != 3 && monthWord.compare(u"sept", Qt::CaseInsensitive) != 0 &&
                   monthWord.compare(kMonthNames[*month - 1], Qt::CaseInsensitive) != 0))
        return std::nullopt;
    const auto day = StatementText::parseDatePart(dayFirst ? tokens[0] : tokens[1]);
    const auto year = StatementText::parseDatePart(tokens[2]);
    if (!month || !day || !year || tokens[2].size() > 4 || (twoDigitYear && tokens[2].size() != 2))
        return std::nullopt;
    return calendarDate(twoDigitYear ? 2000 + *year : StatementText::expandedYear(*year), *month, *day);
}

// The cells of the first row that read as a date in some offered format: a data row, not a header.
bool rowHoldsDate(const QStringList& row) {
    const QStringList formats = dateFormats();
    for (const QString& field : row)
        for (const QString& format : formats)
            if (parseDate(field, format))
                return true;
    return false;
}

bool hasDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A date cell that says the line is not booked yet, as banks write it in the languages whose
// headers are known: "Pending", "Vorgemerkt", "En attente".
bool isPendingCell(QStringView text) {
    static constexpr QStringView kPendingWords[] = {
        u"pending",    u"authorized",  u"authorised",  u"processing",   u"not yet booked", u"vorgemerkt",
        u"vormerkung", u"ausstehend",  u"in bearbeitung", u"en attente", u"en cours",      u"à venir",
        u"in behandeling", u"in afwachting", u"pendiente", u"en proceso", u"in sospeso",   u"in attesa"};
    text = text.trimmed();
    if (text.isEmpty() || hasDigit(text))
        return false;
    return text.startsWith(u"pending", Qt::CaseInsensitive) ||
           std::any_of(std::begin(kPendingWords), std::end(kPendingWords),
                       [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; });
}

// A row that writes the header again, as files joined from several downloads do.
bool repeatsHeader(const QStringList& row, const QStringList& header) {
    if (row.size() != header.size())
        return false;
    for (qsizetype i = 0; i < row.size(); ++i)
        if (row[i].compare(header[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// An IBAN or another long run of letters and digits (spaces aside): an account, never a cheque number.
bool looksLikeAccountNumber(QStringView text) {
    if (text.size() < 15 || text.size() > 42)
        return false;
    qsizetype length = 0;
    bool letter = false;
    bool digit = false;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letter = true;
        else
            return false;
        ++length;
    }
    return length >= 15 && letter && digit;
}

// A header cell the reader knows: a name of some field, of a running balance or of a column it
// does not read (currency, IBAN, status). A label ending in a colon ("IBAN:") is an account fact.
bool isKnownHeader(const Headers& headers, qsizetype c) {
    if (headers.exact[c].endsWith(u':'))
        return false;
    return headerIs(headers, c, kDateHeaders) || headerIs(headers, c, kPayeeHeaders) ||
           headerIs(headers, c, kMemoHeaders) || headerIs(headers, c, kAmountHeaders) ||
           headerIs(headers, c, kDebitHeaders) || headerIs(headers, c, kCreditHeaders) ||
           headerIs(headers, c, kNumberHeaders) || headerIs(headers, c, kCategoryHeaders) ||
           headerIs(headers, c, kBalanceHeaders) || headerIs(headers, c, kFeeHeaders) ||
           headerIs(headers, c, kCurrencyHeaders) || headerIs(headers, c, kOtherHeaders);
}

qsizetype filledCells(const QStringList& row) {
    return std::count_if(row.begin(), row.end(), [](const QString& text) { return !text.isEmpty(); });
}

// A row of at least two known header words, which are at least half its filled cells, and no date.
bool looksLikeHeader(const QStringList& row) {
    const Headers headers = headersOf(row);
    qsizetype known = 0;
    for (qsizetype c = 0; c < row.size(); ++c)
        known += !row[c].isEmpty() && isKnownHeader(headers, c) ? 1 : 0;
    return known >= 2 && 2 * known >= filledCells(row) && !rowHoldsDate(row);
}

// The rows of account facts (bank, account number, period, balance) some exports open with before
// their header: none when the first row is a header or data. The header is the first of the first
// rows that looks like one; else, after a first row of one or two cells, the first row as wide as
// the statement's rows.
std::size_t rowsBeforeHeader(const std::vector<QStringList>& rows) {
    constexpr std::size_t kLookAhead = 30;
    if (rows.size() < 2 || looksLikeHeader(rows.front()))
        return 0;
    const std::size_t end = std::min(rows.size(), kLookAhead);
    for (std::size_t r = 1; r < end; ++r)
        if (looksLikeHeader(rows[r]))
            return r;
    if (filledCells(rows.front()) > 2)
        return 0;
    qsizetype widest = 0;
    for (std::size_t r = 0; r < std::min(rows.size(), kLookAhead + kSampleRows); ++r)
        widest = std::max(widest, filledCells(rows[r]));
    if (widest < 3)
        return 0;
    for (std::size_t r = 1; r < end; ++r)
        if (const qsizetype filled = filledCells(rows[r]); filled >= 3 && 2 * filled >= widest)
            return r;
    return 0;
}

// What the first rows of one column hold, gathered in the one pass over them.
struct ColumnProfile {
    std::size_t filled = 0;
    // Cells without a digit: words, dashes.
    std::size_t words = 0;
    // Per format of dateFormats(), the cells it reads.
    std::vector<std::size_t> dateReads;
    // Cells read as amounts with a decimal point and with a decimal comma.
    std::size_t pointNumbers = 0;
    std::size_t commaNumbers = 0;
    // Cells whose last separator, followed by one or two digits, is a point or a comma.
    std::size_t pointVotes = 0;
    std::size_t commaVotes = 0;
    std::size_t negatives = 0;
    std::size_t integers = 0;
    // Whole numbers that step by one from row to row, as a count of the rows does.
    bool counts = true;
    bool onlyIndicators = true;
    // Characters of all filled cells together, for the average length of a text.
    std::size_t textLength = 0;
    // Cells written like an account number: an IBAN, or a long run of letters and digits.
    std::size_t accountNumbers = 0;
    QSet<QString> distinct;
    // One per sampled row, empty where the cell is.
    std::vector<std::optional<MoneyAmount>> pointValues;
    std::vector<std::optional<MoneyAmount>> commaValues;
};

struct FileProfile {
    std::vector<ColumnProfile> columns;
    std::size_t rows = 0;
    bool decimalComma = false;
};

FileProfile profileOf(const std::vector<QStringList>& rows, bool hasHeaderRow) {
    const QStringList formats = dateFormats();
    FileProfile profile;
    std::size_t width = 0;
    const std::size_t first = hasHeaderRow ? 1 : 0;
    const std::size_t end = std::min(rows.size(), first + kSampleRows);
    for (std::size_t r = first; r < end; ++r)
        width = std::max<std::size_t>(width, std::size_t(rows[r].size()));
    profile.columns.resize(width);
    for (ColumnProfile& column : profile.columns)
        column.dateReads.assign(std::size_t(formats.size()), 0);

    std::vector<std::optional<std::int64_t>> lastInteger(width);
    for (std::size_t r = first; r < end; ++r) {
        const QStringList& row = rows[r];
        if (hasHeaderRow && repeatsHeader(row, rows.front()))
            continue;
        ++profile.rows;
        for (std::size_t c = 0; c < width; ++c) {
            ColumnProfile& column = profile.columns[c];
            const QString text = qsizetype(c) < row.size() ? row[qsizetype(c)].trimmed() : QString();
            if (text.isEmpty()) {
                column.pointValues.emplace_back();
                column.commaValues.emplace_back();
                continue;
            }
            ++column.filled;
            column.textLength += std::size_t(text.size());
            if (column.distinct.size() < qsizetype(kSampleRows))
                column.distinct.insert(text);
            if (looksLikeAccountNumber(text))
                ++column.accountNumbers;
            if (indicatorOf(text) == Indicator::none)
                column.onlyIndicators = false;
            if (!hasDigit(text)) {
                ++column.words;
                column.counts = false;
                column.pointValues.emplace_back();
                column.commaValues.emplace_back();
                continue;
            }
            if (text.size() <= 40)
                for (qsizetype f = 0; f < formats.size(); ++f)
                    if (parseDate(text, formats[f]))
                        ++column.dateReads[std::size_t(f)];
            const std::optional<MoneyAmount> point = MoneyAmount::parsing(decimalPointForm(text, false));
            const std::optional<MoneyAmount> comma = MoneyAmount::parsing(decimalPointForm(text, true));
            column.pointNumbers += point ? 1 : 0;
            column.commaNumbers += comma ? 1 : 0;
            if ((point && point->rawValue() < 0) || (comma && comma->rawValue() < 0))
                ++column.negatives;
            column.pointValues.push_back(point);
            column.commaValues.push_back(comma);

            const qsizetype separator = std::max(text.lastIndexOf(u','), text.lastIndexOf(u'.'));
            if (separator >= 0) {
                qsizetype digits = 0;
                for (qsizetype i = separator + 1; i < text.size() && text[i].isDigit(); ++i)
                    ++digits;
                if (digits == 1 || digits == 2)
                    ++(text[separator] == u',' ? column.commaVotes : column.pointVotes);
            }
            const std::optional<std::int64_t> integer = StatementText::parseDatePart(text);
            if (integer && !text.startsWith(u'+')) {
                ++column.integers;
                if (lastInteger[c] && *integer - *lastInteger[c] != 1 && *lastInteger[c] - *integer != 1)
                    column.counts = false;
                lastInteger[c] = integer;
            } else {
                column.counts = false;
            }
        }
    }
    return profile;
}

// What the cells say where the header does not: which columns hold the date, the amount (or a
// debit and a credit) and the payee.
class ContentGuess {
public:
    ContentGuess(const std::vector<QStringList>& rows, bool hasHeaderRow)
        : m_profile(profileOf(rows, hasHeaderRow)), m_hasHeader(hasHeaderRow) {
        if (hasHeaderRow)
            m_headers = headersOf(rows.front());
    }

    [[nodiscard]] bool isRowNumber(std::size_t c) const {
        if (m_hasHeader && headerIs(m_headers, qsizetype(c), kRowNumberHeaders))
            return true;
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return c == 0 && column.filled >= 2 && column.integers == column.filled && column.counts;
    }

    // Three or more filled cells, all the same text.
    [[nodiscard]] bool isConstant(std::size_t c) const {
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return column.filled >= 3 && column.distinct.size() == 1;
    }

    // Most cells are account numbers.
    [[nodiscard]] bool isAccountNumber(std::size_t c) const {
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return column.filled > 0 && 2 * column.accountNumbers > column.filled;
    }

    // Every cell with a digit reads in one format, and at least half the rows have one.
    [[nodiscard]] bool isDate(std::size_t c) const {
        const ColumnProfile& column = m_profile.columns[c];
        if (isRowNumber(c) || column.filled == 0)
            return false;
        return std::any_of(column.dateReads.begin(), column.dateReads.end(), [&](std::size_t read) {
            return read > 0 && read + column.words == column.filled && 2 * read >= column.filled;
        });
    }

    // The booking date: the first date column the header does not call a value date.
    [[nodiscard]] std::optional<std::int64_t> date() const {
        std::optional<std::int64_t> valueDate;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            if (!isDate(c))
                continue;
            if (!(m_hasHeader && headerIs(m_headers, qsizetype(c), kValueDateHeaders)))
                return std::int64_t(c);
            if (!valueDate)
                valueDate = std::int64_t(c);
        }
        return valueDate;
    }

    struct Amounts {
        std::optional<std::int64_t> amount, debit, credit;
    };

    // The signed column that is no running balance; else two unsigned columns never filled on one
    // row, a debit and a credit; else the first unsigned one.
    [[nodiscard]] Amounts amounts(const std::vector<std::optional<std::int64_t>>& taken) const {
        std::vector<std::size_t> candidates;
        std::size_t pointVotes = 0;
        std::size_t commaVotes = 0;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            const ColumnProfile& column = m_profile.columns[c];
            if (column.filled == 0 || column.words > 0 || isRowNumber(c) || isDate(c) || isTaken(c, taken) ||
                (m_hasHeader && headerIs(m_headers, qsizetype(c), kBalanceHeaders)))
                continue;
            if (column.pointNumbers == column.filled || column.commaNumbers == column.filled) {
                candidates.push_back(c);
                pointVotes += column.pointVotes;
                commaVotes += column.commaVotes;
            }
        }
        const bool comma = commaVotes > 0 && pointVotes == 0;
        const auto valuesOf = [&](std::size_t c) -> const std::vector<std::optional<MoneyAmount>>& {
            return comma ? m_profile.columns[c].commaValues : m_profile.columns[c].pointValues;
        };
        std::erase_if(candidates, [&](std::size_t c) {
            const ColumnProfile& column = m_profile.columns[c];
            return (comma ? column.commaNumbers : column.pointNumbers) != column.filled;
        });
        std::vector<std::size_t> amounts;
        for (const std::size_t b : candidates)
            if (std::none_of(candidates.begin(), candidates.end(),
                             [&](std::size_t a) { return a != b && isBalance(valuesOf(b), valuesOf(a)); }))
                amounts.push_back(b);

        Amounts found;
        for (const std::size_t c : amounts)
            if (m_profile.columns[c].negatives > 0) {
                found.amount = std::int64_t(c);
                return found;
            }
        for (std::size_t i = 0; i < amounts.size(); ++i)
            for (std::size_t j = i + 1; j < amounts.size(); ++j)
                if (neverBothFilled(valuesOf(amounts[i]), valuesOf(amounts[j]))) {
                    found.debit = std::int64_t(amounts[i]);
                    found.credit = std::int64_t(amounts[j]);
                    return found;
                }
        if (!amounts.empty())
            found.amount = std::int64_t(amounts.front());
        return found;
    }

    // Text columns other than those taken, most distinct values first, then the longer texts, then
    // left to right; a column of one text throughout comes last.
    [[nodiscard]] std::vector<std::size_t> textColumns(const std::vector<std::optional<std::int64_t>>& taken) const {
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            const ColumnProfile& column = m_profile.columns[c];
            if (column.filled == 0 || column.onlyIndicators || isTaken(c, taken) || isRowNumber(c) || isDate(c) ||
                column.pointNumbers == column.filled || column.commaNumbers == column.filled)
                continue;
            columns.push_back(c);
        }
        std::stable_sort(columns.begin(), columns.end(), [&](std::size_t a, std::size_t b) {
            const ColumnProfile& x = m_profile.columns[a];
            const ColumnProfile& y = m_profile.columns[b];
            if (isConstant(a) != isConstant(b))
                return isConstant(b);
            if (x.distinct.size() != y.distinct.size())
                return x.distinct.size() > y.distinct.size();
            // Average lengths compared without division: x.length / x.filled > y.length / y.filled.
            return x.textLength * y.filled > y.textLength * x.filled;
        });
        return columns;
    }

private:
    static bool isTaken(std::size_t c, const std::vector<std::optional<std::int64_t>>& taken) {
        return std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == std::int64_t(c); });
    }

    // Whether each value of `balance` follows from the one before by the amount of the later row
    // (oldest line first) or of the earlier one (newest first), by magnitude, on nine pairs of ten.
    static bool isBalance(const std::vector<std::optional<MoneyAmount>>& balance,
                          const std::vector<std::optional<MoneyAmount>>& amount) {
        std::size_t pairs = 0;
        std::size_t forward = 0;
        std::size_t backward = 0;
        std::optional<std::size_t> previous;
        const auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
        for (std::size_t i = 0; i < balance.size() && i < amount.size(); ++i) {
            if (!balance[i])
                continue;
            if (previous) {
                const __int128 step = magnitude(__int128(balance[i]->rawValue()) - balance[*previous]->rawValue());
                ++pairs;
                if (amount[i] && magnitude(amount[i]->rawValue()) == step)
                    ++forward;
                if (amount[*previous] && magnitude(amount[*previous]->rawValue()) == step)
                    ++backward;
            }
            previous = i;
        }
        return pairs >= 2 && 10 * std::max(forward, backward) >= 9 * pairs;
    }

    // Each filled (with a non-zero value) somewhere, never both on one row.
    static bool neverBothFilled(const std::vector<std::optional<MoneyAmount>>& a,
                                const std::vector<std::optional<MoneyAmount>>& b) {
        bool anyA = false;
        bool anyB = false;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const bool inA = a[i] && !a[i]->isZero();
            const bool inB = b[i] && !b[i]->isZero();
            if (inA && inB)
                return false;
            anyA = anyA || inA;
            anyB = anyB || inB;
        }
        return anyA && anyB;
    }

    FileProfile m_profile;
    bool m_hasHeader = false;
    Headers m_headers;
};

} // namespace

std::vector<QStringList> parseGrid(QStringView input, QChar delimiter) {
    const QString text = StatementText::normalized(input);
    std::vector<QStringList> rows;
    QStringList row;
    // A field without quotes is a slice of the text; one with quotes is built in `quoted`.
    QString quoted;
    bool hasQuotes = false;
    bool inQuotes = false;
    qsizetype fieldStart = 0;
    // Past kMaxFieldsPerRow fields a row is only looked at for whether any field holds text.
    qsizetype fields = 0;
    bool filled = false;
    const QChar* const chars = text.constData();
    const qsizetype size = text.size();

    const auto trimmed = [](QStringView field) {
        while (!field.isEmpty() && (field.front() == u' ' || field.front() == u'\t'))
            field = field.sliced(1);
        while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
            field.chop(1);
        return field.toString();
    };
    const auto endField = [&](qsizetype end) {
        if (++fields > kMaxFieldsPerRow) {
            if (fields == kMaxFieldsPerRow + 1) {
                filled = std::any_of(row.cbegin(), row.cend(), [](const QString& f) { return !f.isEmpty(); });
                row = QStringList();
            }
            const auto blank = [](QStringView field) {
                return std::all_of(field.begin(), field.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
            };
            filled = filled || !blank(quoted) || !blank(QStringView(chars + fieldStart, end - fieldStart));
            quoted.clear();
            hasQuotes = false;
        } else if (hasQuotes) {
            quoted.append(QStringView(chars + fieldStart, end - fieldStart));
            row.append(trimmed(quoted));
            quoted.clear();
            hasQuotes = false;
        } else {
            row.append(trimmed(QStringView(chars + fieldStart, end - fieldStart)));
        }
        fieldStart = end + 1;
    };
    const auto endRow = [&] {
        if (fields > kMaxFieldsPerRow) {
            if (filled)
                rows.emplace_back(); // refused: a row without fields keeps its place
        } else {
            for (const QString& f : std::as_const(row))
                if (!f.isEmpty()) {
                    rows.push_back(std::move(row));
                    break;
                }
        }
        row = QStringList();
        fields = 0;
        filled = false;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        if (inQuotes) {
            if (c != u'"')
                continue;
            // The text up to the quote is kept; a doubled quote keeps one of its two.
            quoted.append(QStringView(chars + fieldStart, i - fieldStart));
            if (i + 1 < size && chars[i + 1] == u'"') {
                quoted.append(u'"');
                ++i;
            } else {
                inQuotes = false;
            }
            fieldStart = i + 1;
        } else if (c == u'"') {
            quoted.append(QStringView(chars + fieldStart, i - fieldStart));
            hasQuotes = true;
            inQuotes = true;
            fieldStart = i + 1;
        } else if (c == delimiter) {
            endField(i);
        } else if (c == u'\n') {
            endField(i);
            endRow();
        }
    }
    if (fieldStart < size || hasQuotes || !row.isEmpty()) {
        endField(size);
        endRow();
    }
    return rows;
}

QChar detectDelimiter(QStringView text, QChar fallback) {
    constexpr char16_t kCandidates[] = {u',', u';', u'\t', u'|'};
    constexpr int kLines = 20;
    // Per candidate, the count of each sampled line.
    std::array<std::vector<int>, 4> counts;
    std::array<int, 4> line{};
    bool inQuotes = false;
    int sampled = 0;
    const auto endLine = [&] {
        if (std::any_of(line.begin(), line.end(), [](int n) { return n > 0; })) {
            for (std::size_t k = 0; k < 4; ++k)
                counts[k].push_back(line[k]);
            ++sampled;
        }
        line = {};
    };
    for (qsizetype i = 0; i < text.size() && sampled < kLines; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == u'\n' || c == u'\r')) {
            endLine();
        } else if (!inQuotes) {
            for (std::size_t k = 0; k < 4; ++k)
                if (c == kCandidates[k])
                    ++line[k];
        }
    }
    endLine();

    // The candidate whose most frequent count (above zero) is shared by the most lines; a tie goes
    // to more fields, then to the order above.
    std::optional<std::size_t> best;
    int bestLines = 0;
    int bestFields = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        QHash<int, int> frequency;
        for (const int n : counts[k])
            if (n > 0)
                ++frequency[n];
        for (auto it = frequency.cbegin(); it != frequency.cend(); ++it)
            if (it.value() > bestLines || (it.value() == bestLines && it.key() > bestFields)) {
                best = k;
                bestLines = it.value();
                bestFields = it.key();
            }
    }
    return best ? QChar(kCandidates[*best]) : fallback;
}

QStringList dateFormats() {
    return {QStringLiteral("auto"),       QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd"),   QStringLiteral("dd-MMM-yyyy"),
            QStringLiteral("MMM d, yyyy"), QStringLiteral("MM/dd/yy"),  QStringLiteral("dd/MM/yy"),
            QStringLiteral("yy-MM-dd"),   QStringLiteral("dd-MMM-yy")};
}

DateFormatSuggestion suggestDateFormat(const std::vector<QStringList>& rows, std::int64_t dateColumn,
                                       bool hasHeaderRow, std::int64_t skipRows) {
    // Cells without a digit ("pending", the header written again) are no dates in any format.
    std::vector<const QString*> cells;
    const std::size_t first = std::size_t(std::max<std::int64_t>(0, skipRows)) + (hasHeaderRow ? 1 : 0);
    for (std::size_t r = first; r < rows.size() && r < first + kSampleRows; ++r)
        if (const QString* text = cell(rows[r], dateColumn); text && hasDigit(*text))
            cells.push_back(text);

    // The two-digit-year forms first: a file that writes "20.02.19" throughout is read as that.
    const QStringList all = dateFormats();
    QStringList formats = all.mid(kFirstTwoDigitYearFormat);
    formats.append(all.first(kFirstTwoDigitYearFormat));

    const auto datesIn = [&](const QString& format) {
        std::vector<std::optional<LocalDate>> dates;
        dates.reserve(cells.size());
        for (const QString* text : cells)
            dates.push_back(parseDate(*text, format));
        return dates;
    };
    const auto readCount = [](const std::vector<std::optional<LocalDate>>& dates) {
        return std::size_t(std::count_if(dates.begin(), dates.end(), [](const auto& d) { return d.has_value(); }));
    };

    DateFormatSuggestion suggestion{QStringLiteral("auto"), std::nullopt};
    std::optional<qsizetype> chosen;
    std::vector<std::optional<LocalDate>> chosenDates;
    std::size_t bestRead = 0;
    for (qsizetype f = 0; f < formats.size(); ++f) {
        std::vector<std::optional<LocalDate>> dates = datesIn(formats[f]);
        const std::size_t read = readCount(dates);
        if (read > bestRead) {
            bestRead = read;
            chosen = f;
            chosenDates = std::move(dates);
        }
        if (read == cells.size() && !cells.empty())
            break;
    }
    if (!chosen)
        return suggestion;
    suggestion.format = formats[*chosen];
    if (bestRead != cells.size())
        return suggestion;
    for (qsizetype f = *chosen + 1; f < formats.size(); ++f) {
        const std::vector<std::optional<LocalDate>> other = datesIn(formats[f]);
        if (readCount(other) != cells.size() || other == chosenDates)
            continue;
        suggestion.alternative = formats[f];
        // A statement lists its days in order: of two readings, the one that keeps them in order
        // comes first.
        const auto inOrder = [](const std::vector<std::optional<LocalDate>>& dates) {
            return std::is_sorted(dates.begin(), dates.end()) || std::is_sorted(dates.rbegin(), dates.rend());
        };
        // Days written with full stops between the parts ("02.01.2024") are written day first.
        const bool dotted = std::all_of(cells.begin(), cells.end(), [](const QString* text) {
            return text->contains(u'.') && !text->contains(u'/');
        });
        const bool monthFirst = suggestion.format == u"MM/dd/yyyy" || suggestion.format == u"MM/dd/yy";
        const bool dayFirst = *suggestion.alternative == u"dd/MM/yyyy" || *suggestion.alternative == u"dd/MM/yy";
        if ((!inOrder(chosenDates) && inOrder(other)) || (dotted && monthFirst && dayFirst))
            std::swap(suggestion.format, *suggestion.alternative);
        break;
    }
    return suggestion;
}

CSVImportTemplate suggestTemplate(const std::vector<QStringList>& allRows, const QString& name, const QString& delimiter,
                                  const QString& id, const QDateTime& createdAt) {
    // The guess reads the rows from the header on, and no more of them than it looks at.
    const std::size_t skip = rowsBeforeHeader(allRows);
    const std::vector<QStringList> rows(allRows.begin() + std::ptrdiff_t(skip),
                                        allRows.begin() + std::ptrdiff_t(std::min(allRows.size(), skip + kSampleRows + 1)));
    CSVImportTemplate t;
    t.id = id;
    t.name = name;
    t.delimiter = delimiter;
    t.dateFormat = QStringLiteral("auto");
    t.negateAmounts = false;
    t.createdAt = createdAt;
    t.hasHeaderRow = true;
    t.dateColumn = 0;
    t.payeeColumn = 1;
    t.amountColumn = 2;
    if (rows.empty() || rows.front().isEmpty())
        return t;

    const QStringList& first = rows.front();
    const std::int64_t width = first.size();
    const std::int64_t defaultPayee = width == 1 ? 0 : 1;
    const std::int64_t defaultAmount = width < 3 ? width - 1 : 2;
    // A first row with a date in it is data: matching header names against its cells would only
    // find words of a payee.
    t.hasHeaderRow = !rowHoldsDate(first);
    // Header words win where the header has them; the cells decide the rest.
    const ContentGuess content(rows, t.hasHeaderRow);
    if (!t.hasHeaderRow) {
        t.dateColumn = content.date().value_or(0);
        const ContentGuess::Amounts amounts = content.amounts({t.dateColumn});
        t.amountColumn = amounts.amount;
        t.debitColumn = amounts.debit;
        t.creditColumn = amounts.credit;
        if (!amounts.amount && !amounts.debit)
            t.amountColumn = defaultAmount;
        const std::vector<std::size_t> texts =
            content.textColumns({t.dateColumn, t.amountColumn, t.debitColumn, t.creditColumn});
        t.payeeColumn = texts.empty() ? defaultPayee : std::int64_t(texts.front());
        // Programs that write no header put a second description before the amount, and the
        // category first after it (an account name may follow).
        const std::int64_t money = t.amountColumn ? *t.amountColumn : *t.debitColumn;
        for (std::size_t i = 1; i < texts.size() && !t.memoColumn; ++i)
            if (std::int64_t(texts[i]) < money)
                t.memoColumn = std::int64_t(texts[i]);
        for (const std::size_t c : texts)
            if (std::int64_t(c) > money && std::int64_t(c) != t.payeeColumn &&
                (!t.categoryColumn || std::int64_t(c) < *t.categoryColumn))
                t.categoryColumn = std::int64_t(c);
    } else {
        const Headers headers = headersOf(first);
        const std::optional<std::int64_t> date = dateColumnByHeader(headers);
        t.dateColumn = date ? *date : content.date().value_or(content.isRowNumber(0) && width > 1 ? 1 : 0);
        // A column of one text throughout (the account's name) is no payee while another column's
        // header names one; a loan's file paying one lender on every line keeps it.
        // Nor is a column of account numbers (a counterparty's IBAN beside its name).
        std::vector<std::optional<std::int64_t>> notPayee = {t.dateColumn};
        for (std::int64_t c = 0; c < width; ++c)
            if (content.isConstant(std::size_t(c)) || content.isAccountNumber(std::size_t(c)))
                notPayee.push_back(c);
        std::optional<std::int64_t> payee = findColumn(headers, kPayeeHeaders, notPayee);
        if (!payee)
            payee = findColumn(headers, kPayeeHeaders, {t.dateColumn});

        // A running balance is never the amount, whatever else its header says.
        // Nor is a value date ("Fecha valor"), a fee or a line's currency.
        std::vector<std::optional<std::int64_t>> named = {t.dateColumn, payee.value_or(defaultPayee)};
        for (qsizetype i = 0; i < headers.exact.size(); ++i)
            if (headerIs(headers, i, kBalanceHeaders) || headerIs(headers, i, kValueDateHeaders) ||
                headerIs(headers, i, kFeeHeaders) || headerIs(headers, i, kCurrencyHeaders))
                named.push_back(i);
        const auto exactAmount = findColumn(headers, kAmountHeaders, named, true);
        const auto debit = findColumn(headers, kDebitHeaders, named);
        const auto credit = findColumn(headers, kCreditHeaders, named);
        // "Debit Amount" and "Credit Amount" are two columns of one kind each, not one amount
        // column; a single "Debit/Credit" column is a signed amount.
        const bool separate = debit && credit && *debit != *credit;
        const auto amount = exactAmount        ? exactAmount
                            : separate         ? std::nullopt
                            : debit && credit  ? debit
                                               : findColumn(headers, kAmountHeaders, named);
        if (amount) {
            t.amountColumn = amount;
        } else if (debit || credit) {
            t.amountColumn = std::nullopt;
            t.debitColumn = debit;
            t.creditColumn = credit;
        } else {
            const ContentGuess::Amounts found = content.amounts({t.dateColumn, payee});
            t.amountColumn = found.amount;
            t.debitColumn = found.debit;
            t.creditColumn = found.credit;
            if (!found.amount && !found.debit)
                t.amountColumn = defaultAmount;
        }
        if (payee) {
            t.payeeColumn = *payee;
        } else {
            const std::vector<std::size_t> texts =
                content.textColumns({t.dateColumn, t.amountColumn, t.debitColumn, t.creditColumn});
            t.payeeColumn = texts.empty() ? defaultPayee : std::int64_t(texts.front());
        }
        if (const auto memo = findColumn(headers, kMemoHeaders, {t.dateColumn}); memo && *memo != t.payeeColumn)
            t.memoColumn = memo;
        // Account numbers (IBANs) under "Number" are no cheque numbers.
        std::vector<std::optional<std::int64_t>> notNumber = {t.dateColumn, t.payeeColumn, t.amountColumn};
        for (std::int64_t c = 0; c < width; ++c)
            if (content.isAccountNumber(std::size_t(c)))
                notNumber.push_back(c);
        t.numberColumn = findColumn(headers, kNumberHeaders, notNumber);
        t.categoryColumn = findColumn(headers, kCategoryHeaders, {t.dateColumn, t.payeeColumn, t.amountColumn});
    }
    t.signColumn = signIndicatorColumn(rows, t).value_or(-1);
    if (t.categoryColumn && t.signColumn == t.categoryColumn)
        t.categoryColumn = std::nullopt;
    t.feeColumn = feeColumnOf(rows, t).value_or(-1);
    t.dateFormat = suggestDateFormat(rows, t.dateColumn, t.hasHeaderRow).format;
    t.skipRows = std::int64_t(skip);
    return t;
}

std::optional<LocalDate> parseDate(QStringView text, QStringView format) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (format == u"dd-MMM-yyyy")
        return namedMonthDate(text, true);
    if (format == u"dd-MMM-yy")
        return namedMonthDate(text, true, true);
    if (format == u"MMM d, yyyy")
        return namedMonthDate(text, false);

    qsizetype cut = 0;
    while (cut < text.size() && text[cut] != u' ' && text[cut] != u'T')
        ++cut;
    const QStringView dateText = text.first(cut);

    if (format == u"yyyyMMdd") {
        if (dateText.size() != 8)
            return std::nullopt;
        const auto year = StatementText::parseDatePart(dateText.first(4));
        const auto month = StatementText::parseDatePart(dateText.sliced(4, 2));
        const auto day = StatementText::parseDatePart(dateText.sliced(6, 2));
        if (!year || !month || !day || dateText.startsWith(u'+'))
            return std::nullopt;
        return calendarDate(*year, *month, *day);
    }

    const bool dayFirst = format == u"dd/MM/yyyy" || format == u"dd-MM-yyyy";
    const bool monthFirst = format == u"MM/dd/yyyy";
    const bool iso = format == u"yyyy-MM-dd";
    // The forms with a two-digit year read nothing else, and the year is this century's.
    const bool shortDayFirst = format == u"dd/MM/yy";
    const bool shortMonthFirst = format == u"MM/dd/yy";
    const bool shortIso = format == u"yy-MM-dd";
    // The year-first short form is written with dashes only, as ISO dates are.
    if (shortIso && (dateText.contains(u'/') || dateText.contains(u'.')))
        return std::nullopt;
    const bool withDots = dayFirst || monthFirst || iso || shortDayFirst || shortMonthFirst;
    // "auto" keeps the reading US files have always had: no full stops between the parts.
    const DateParts parts = dateParts(dateText, withDots);
    if (parts.size() != 3)
        return std::nullopt;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    if (!a || !b || !c)
        return std::nullopt;
    const bool fourDigitFirst = parts[0].size() == 4;

    if (shortDayFirst || shortMonthFirst) {
        if (parts[2].size() != 2 || parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        return shortDayFirst ? calendarDate(2000 + *c, *b, *a) : calendarDate(2000 + *c, *a, *b);
    }
    if (shortIso) {
        if (parts[0].size() != 2 || parts[1].size() > 2 || parts[2].size() > 2)
            return std::nullopt;
        return calendarDate(2000 + *a, *b, *c);
    }
    if (dayFirst)
        return fourDigitFirst ? std::nullopt : calendarDate(StatementText::expandedYear(*c), *b, *a);
    if (monthFirst)
        return fourDigitFirst ? std::nullopt : calendarDate(StatementText::expandedYear(*c), *a, *b);
    if (iso)
        return fourDigitFirst ? calendarDate(*a, *b, *c) : std::nullopt;

    // ISO only when the first part is a four-digit year: "03/05/24" must not become year 3.
    if (fourDigitFirst && std::all_of(parts[0].begin(), parts[0].end(), [](QChar d) { return d >= u'0' && d <= u'9'; }))
        return calendarDate(*a, *b, *c);
    return calendarDate(StatementText::expandedYear(*c), *a, *b);
}

bool usesDecimalComma(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // A cell votes by its last separator when one or two digits follow it; "1,234" and "1.234"
    // could be either and say nothing.
    bool comma = false;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn}) {
            const QString* text = cell(rows[r], column);
            if (!text)
                continue;
            const qsizetype separator = std::max(text->lastIndexOf(u','), text->lastIndexOf(u'.'));
            if (separator < 0)
                continue;
            qsizetype digits = 0;
            for (qsizetype i = separator + 1; i < text->size() && (*text)[i].isDigit(); ++i)
                ++digits;
            const bool both = text->contains(u',') && text->contains(u'.');
            if (digits == 0 || (digits > 2 && !both))
                continue;
            if ((*text)[separator] == u'.')
                return false;
            comma = true;
        }
    return comma;
}

namespace {

// Whether an amount, debit or credit cell groups its digits with apostrophes or spaces.
bool usesGroupingMarks(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn})
            if (const QString* text = cell(rows[r], column))
                for (qsizetype i = 1; i + 1 < text->size(); ++i)
                    if (isGroupingMark((*text)[i]) && (*text)[i - 1].isDigit() && (*text)[i + 1].isDigit())
                        return true;
    return false;
}

QString rowsText(std::size_t count) {
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

} // namespace

std::optional<std::int64_t> signIndicatorColumn(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (!t.amountColumn || rows.empty())
        return std::nullopt;
    // The mapping's own choice stands, none included.
    if (t.signColumn)
        return *t.signColumn >= 0 ? t.signColumn : std::nullopt;
    std::int64_t width = 0;
    for (const QStringList& row : rows)
        width = std::max<std::int64_t>(width, row.size());
    // A few words in a text column ("DR" as a memo, "CR" as a cheque number) are no sign: the column
    // must be free of other fields, and say what it is in its header, or show both signs.
    constexpr QStringView kIndicatorHeaders[] = {u"dr", u"cr", u"debit", u"credit", u"indicator", u"sign",
                                                 u"type", u"d c", u"af bij", u"s h", u"soll haben"};
    const QStringList* header = headerRow(rows, t);
    for (std::int64_t column = 0; column < width; ++column) {
        if (column == t.amountColumn || column == t.dateColumn || column == t.payeeColumn || column == t.memoColumn ||
            column == t.numberColumn)
            continue;
        bool named = !header;
        if (header) {
            const QString* title = cell(*header, column);
            const QString words = title ? headerWords(*title) : QString();
            named = std::any_of(std::begin(kIndicatorHeaders), std::end(kIndicatorHeaders),
                                [&](QStringView name) { return words.contains(headerWords(name)); });
        }
        bool allIndicators = true;
        bool anyWord = false;
        bool sawDebit = false;
        bool sawCredit = false;
        for (std::size_t r = firstDataRow(rows, t); r < rows.size() && allIndicators; ++r) {
            // The header written again further down is no row of the statement.
            if (header && repeatsHeader(rows[r], *header))
                continue;
            const QString* text = cell(rows[r], column);
            if (!text || text->isEmpty())
                continue;
            bool word = false;
            switch (indicatorOf(*text, &word)) {
            case Indicator::none:
                allIndicators = false;
                break;
            case Indicator::debit:
                sawDebit = true;
                break;
            case Indicator::credit:
                sawCredit = true;
                break;
            }
            anyWord = anyWord || word;
        }
        // A column of lone "C" letters is more likely a cleared flag than a sign; one that shows both
        // signs is the sign column whatever its header ("S"/"H" often stand under a blank one).
        const bool signs = named && header ? (sawDebit || sawCredit) && (anyWord || (sawDebit && sawCredit))
                                           : sawDebit && sawCredit;
        if (allIndicators && signs)
            return column;
    }
    return std::nullopt;
}

namespace {

// Whether a cell is `word` (any letter case), or starts with it followed by a space or a colon.
bool cellIsPhrase(QStringView text, QStringView word) {
    if (!text.startsWith(word, Qt::CaseInsensitive))
        return false;
    return text.size() == word.size() || text[word.size()] == u' ' || text[word.size()] == u':';
}

// `either` is a balance written the same at both ends ("Saldo", "Saldo do dia"): the opening one
// before the first line of the statement, the closing one after it.
enum class BalanceLine { none, opening, closing, either };

// "S A L D O" as "SALDO": a text of single letters each set apart by spaces; empty otherwise.
QString lettersSpacedOut(QStringView text) {
    QString joined;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u' ') {
            run = 0;
            continue;
        }
        if (!c.isLetter() || ++run > 1)
            return QString();
        joined.append(c);
    }
    return joined.size() >= 3 ? joined : QString();
}

// A line the export adds for the balance at the start or the end of the period, in the languages
// whose headers are known, also with its letters spaced out.
BalanceLine balanceLineOf(QStringView text) {
    static constexpr QStringView kOpening[] = {u"anfangssaldo",  u"alter kontostand", u"opening balance",
                                               u"solde initial", u"solde de début",  u"saldo iniziale",
                                               u"saldo inicial", u"beginsaldo",      u"startsaldo",
                                               u"saldo anterior", u"saldo początkowe", u"saldo otwarcia",
                                               u"počáteční zůstatek", u"saldo precedente", u"previous balance"};
    static constexpr QStringView kClosing[] = {u"endsaldo",        u"schlusssaldo",   u"neuer kontostand",
                                               u"closing balance", u"solde final",    u"solde de fin",
                                               u"saldo finale",    u"saldo final",    u"eindsaldo",
                                               u"saldo atual",     u"saldo końcowe",  u"saldo zamknięcia",
                                               u"konečný zůstatek", u"saldo disponível", u"saldo disponivel"};
    // Written alone, or as the day's balance between the lines: which end it stands at decides.
    static constexpr QStringView kEither[] = {u"saldo do dia", u"saldo del día", u"saldo del dia"};
    text = text.trimmed();
    // Every word above starts with one of these letters: most cells are passed over at once.
    if (text.isEmpty() || text.size() > 60 || !QStringView(u"aAbBcCeEkKnNoOpPsS").contains(text.front()))
        return BalanceLine::none;
    const QString spaced = lettersSpacedOut(text);
    const auto is = [&](QStringView word) {
        if (!spaced.isEmpty()) {
            QString unspaced = word.toString();
            unspaced.remove(u' ');
            return spaced.compare(unspaced, Qt::CaseInsensitive) == 0;
        }
        return cellIsPhrase(text, word);
    };
    for (const QStringView word : kOpening)
        if (is(word))
            return BalanceLine::opening;
    for (const QStringView word : kClosing)
        if (is(word))
            return BalanceLine::closing;
    for (const QStringView word : kEither)
        if (is(word))
            return BalanceLine::either;
    // "Saldo" alone (or "Saldo:"), never "Saldo Mobile Ltd" as a payee.
    const QStringView bare = text.endsWith(u':') ? text.chopped(1) : text;
    if (bare.compare(u"saldo", Qt::CaseInsensitive) == 0 || spaced.compare(u"saldo", Qt::CaseInsensitive) == 0)
        return BalanceLine::either;
    return BalanceLine::none;
}

enum class Booking { booked, pending, notBooked };

// A status cell that says the line is not booked yet ("Umsatz vorgemerkt", "Pending", "en
// attente"), or never will be ("Reverted", "Declined", "storniert", "annulé"), written whole.
Booking bookingOf(QStringView text) {
    static constexpr QStringView kNotBooked[] = {
        u"reverted",   u"declined",   u"failed",      u"cancelled",   u"canceled",    u"rejected",
        u"refused",    u"voided",     u"storniert",   u"abgelehnt",   u"fehlgeschlagen", u"abgebrochen",
        u"annulé",     u"annulée",    u"annule",      u"refusé",      u"refusée",     u"échoué",
        u"rechazado",  u"rechazada",  u"cancelado",   u"cancelada",   u"anulado",     u"anulada",
        u"estornado",  u"estornada",  u"recusado",    u"recusada",    u"annullato",   u"annullata",
        u"rifiutato",  u"rifiutata",  u"stornato",    u"geannuleerd", u"geweigerd",   u"mislukt",
        u"anulowana",  u"anulowano",  u"odrzucona",   u"odrzucono",   u"zrušeno",     u"zamítnuto",
        u"afvist",     u"annulleret", u"avvisad",     u"makulerad"};
    text = text.trimmed();
    if (text.compare(u"umsatz vorgemerkt", Qt::CaseInsensitive) == 0 ||
        (isPendingCell(text) && !text.contains(u' ')) || text.compare(u"en attente", Qt::CaseInsensitive) == 0 ||
        text.compare(u"not yet booked", Qt::CaseInsensitive) == 0)
        return Booking::pending;
    if (text.isEmpty() || text.size() > 20)
        return Booking::booked;
    return std::any_of(std::begin(kNotBooked), std::end(kNotBooked),
                       [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; })
               ? Booking::notBooked
               : Booking::booked;
}

// Whether the column is read for one of the template's fields.
bool isMapped(const CSVImportTemplate& t, std::int64_t c) {
    return c == t.dateColumn || c == t.payeeColumn || c == t.memoColumn || c == t.amountColumn ||
           c == t.debitColumn || c == t.creditColumn || c == t.numberColumn || c == t.categoryColumn ||
           (t.signColumn && c == *t.signColumn) || (t.feeColumn && c == *t.feeColumn);
}

// The first column, read for no field, whose header names one of `synonyms`.
template <std::size_t N>
std::optional<std::int64_t> unmappedColumn(const Headers& headers, const CSVImportTemplate& t,
                                           const QStringView (&synonyms)[N]) {
    for (qsizetype c = 0; c < headers.exact.size(); ++c)
        if (!isMapped(t, c) && headerIs(headers, c, synonyms))
            return c;
    return std::nullopt;
}

NumberStyle numberStyleOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return {usesDecimalComma(rows, t), usesGroupingMarks(rows, t)};
}

// A line's amount less the fee charged on it, whatever sign the file writes the fee with; none
// when the difference leaves the range of amounts.
std::optional<MoneyAmount> lessFee(MoneyAmount amount, std::optional<MoneyAmount> fee) {
    if (!fee || fee->isZero())
        return amount;
    const __int128 raw = __int128(amount.rawValue()) - __int128(fee->magnitude().rawValue());
    if (raw < std::numeric_limits<std::int64_t>::min() || raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return MoneyAmount::fromRaw(std::int64_t(raw));
}

// Whether the running balance shows the fees already inside the amounts (a fee column written
// for information): on the lines with a fee, the balance moves by the amount alone more often
// than by the amount less the fee. Lines are compared by magnitude, oldest or newest first.
bool balanceMovesWithoutFees(const std::vector<QStringList>& rows, const CSVImportTemplate& t, std::int64_t feeColumn,
                             std::int64_t balanceColumn) {
    const NumberStyle style = numberStyleOf(rows, t);
    struct Step {
        std::optional<MoneyAmount> amount, fee, balance;
    };
    std::vector<Step> steps;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r) {
        const QString* fee = cell(rows[r], feeColumn);
        const QString* balance = cell(rows[r], balanceColumn);
        steps.push_back({rowAmount(rows[r], t, style), fee ? readAmount(*fee, style) : std::nullopt,
                         balance ? readAmount(*balance, style) : std::nullopt});
    }
    const auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
    std::array<std::size_t, 2> withFee{};
    std::array<std::size_t, 2> withoutFee{};
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].balance)
            continue;
        if (previous) {
            const __int128 step = magnitude(__int128(steps[i].balance->rawValue()) - steps[*previous].balance->rawValue());
            // Oldest first, the later line moved the balance; newest first, the earlier one.
            const std::array<std::size_t, 2> movers = {i, *previous};
            for (std::size_t k = 0; k < 2; ++k) {
                const Step& line = steps[movers[k]];
                if (!line.amount || !line.fee || line.fee->isZero())
                    continue;
                const __int128 amount = line.amount->rawValue();
                withoutFee[k] += magnitude(amount) == step ? 1 : 0;
                withFee[k] += magnitude(amount - line.fee->magnitude().rawValue()) == step ? 1 : 0;
            }
        }
        previous = i;
    }
    return std::max(withoutFee[0], withoutFee[1]) > std::max(withFee[0], withFee[1]);
}

// "1 line in EUR is", "2 lines in EUR are".
QString linesInCurrency(std::size_t count, const QString& currency, const QString& accountCurrency) {
    return count == 1 ? QStringLiteral("1 line in %1 is not in this account's currency (%2) and is not imported.")
                            .arg(currency, accountCurrency)
                      : QStringLiteral("%1 lines in %2 are not in this account's currency (%3) and are not imported.")
                            .arg(QString::number(count), currency, accountCurrency);
}

} // namespace

std::optional<std::int64_t> feeColumnOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (t.feeColumn)
        return *t.feeColumn >= 0 ? t.feeColumn : std::nullopt;
    const QStringList* header = headerRow(rows, t);
    if (!header || (!t.amountColumn && !t.debitColumn && !t.creditColumn))
        return std::nullopt;
    const Headers headers = headersOf(*header);
    const std::optional<std::int64_t> fee = unmappedColumn(headers, t, kFeeHeaders);
    // A net amount has the fee taken off already.
    if (!fee || (t.amountColumn && headerIs(headers, qsizetype(*t.amountColumn), kNetHeaders)))
        return std::nullopt;
    CSVImportTemplate withFee = t;
    withFee.feeColumn = fee;
    if (const auto balance = unmappedColumn(headers, withFee, kBalanceHeaders);
        balance && balanceMovesWithoutFees(rows, t, *fee, *balance))
        return std::nullopt;
    return fee;
}

QStringList currenciesOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    QStringList currencies;
    const QStringList* header = headerRow(rows, t);
    if (!header)
        return currencies;
    const std::optional<std::int64_t> column = unmappedColumn(headersOf(*header), t, kCurrencyHeaders);
    if (!column)
        return currencies;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        if (const QString* code = cell(rows[r], column); code && !repeatsHeader(rows[r], *header)) {
            const QString text = code->trimmed().toUpper();
            if (!text.isEmpty() && !currencies.contains(text))
                currencies.append(text);
        }
    return currencies;
}

ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& t, const QString& accountCurrency) {
    StatementText::refuseOversizedFile(bytes);
    const QChar delimiter = t.delimiter.isEmpty() ? QChar(u',') : t.delimiter.front();
    const std::vector<QStringList> grid = parseGrid(StatementText::decode(bytes), delimiter);
    if (grid.empty())
        throw LedraError::importParsingFailed(QStringLiteral("CSV file is empty."));
    const NumberStyle style = numberStyleOf(grid, t);
    const std::optional<std::int64_t> indicatorColumn = signIndicatorColumn(grid, t);
    const std::optional<std::int64_t> feeColumn = feeColumnOf(grid, t);
    const QStringList* header = headerRow(grid, t);
    // The columns the reader finds by their headers beyond the mapping.
    CSVImportTemplate mapped = t;
    mapped.signColumn = indicatorColumn.value_or(-1);
    mapped.feeColumn = feeColumn.value_or(-1);
    const Headers headers = header ? headersOf(*header) : Headers();
    const std::optional<std::int64_t> balanceColumn = unmappedColumn(headers, mapped, kBalanceHeaders);
    const std::optional<std::int64_t> currencyColumn = unmappedColumn(headers, mapped, kCurrencyHeaders);
    std::optional<std::int64_t> typeColumn;
    for (qsizetype c = 0; c < headers.exact.size() && !typeColumn; ++c)
        if (headerIs(headers, c, kTypeHeaders) && c != t.dateColumn && c != t.amountColumn && c != t.debitColumn &&
            c != t.creditColumn)
            typeColumn = c;
    // The cells no field is read from, where a status ("Pending") stands.
    const auto unmapped = [&](qsizetype column) {
        const std::int64_t c = column;
        return c != t.dateColumn && c != t.payeeColumn && c != t.memoColumn && c != t.amountColumn &&
               c != t.debitColumn && c != t.creditColumn && c != t.numberColumn && c != indicatorColumn &&
               c != feeColumn;
    };
    // The row's amount with the sign its indicator letters and the mapping give it.
    const auto signedAmount = [&](const QStringList& row) {
        std::optional<MoneyAmount> amount = rowAmount(row, t, style);
        if (amount && indicatorColumn && cell(row, t.amountColumn)) {
            if (const QString* mark = cell(row, indicatorColumn)) {
                const Indicator indicator = indicatorOf(*mark);
                if (indicator == Indicator::debit)
                    amount = amount->magnitude().negated();
                else if (indicator == Indicator::credit)
                    amount = amount->magnitude();
            }
        }
        if (amount && t.negateAmounts) {
            // The one amount without a positive counterpart cannot change sign.
            if (amount->rawValue() == std::numeric_limits<std::int64_t>::min())
                amount.reset();
            else
                amount = amount->negated();
        }
        return amount;
    };

    ParsedStatement statement;
    statement.format = StatementFormat::csv;
    // Lines not booked, balance lines and headers written again are no faults of the mapping:
    // they are counted, not listed.
    std::size_t repeatedHeaders = 0;
    std::size_t undated = 0;
    std::size_t balances = 0;
    QStringList notBookedWords;
    bool undatedInDate = true;
    bool neverBooked = false;
    const auto countNotBooked = [&](const QString& word, bool inDate, Booking booking) {
        ++undated;
        undatedInDate = undatedInDate && inDate;
        neverBooked = neverBooked || booking == Booking::notBooked;
        if (notBookedWords.size() < 3 && !notBookedWords.contains(word, Qt::CaseInsensitive))
            notBookedWords.append(word);
    };
    // What the balance-line tests need of each line read, beside the line itself.
    struct LineFacts {
        std::optional<MoneyAmount> balance;
        QString currency;
    };
    std::vector<LineFacts> facts;
    bool openingByWords = false;
    bool closingByWords = false;
    const auto setClosingBalance = [&](std::optional<MoneyAmount> balance, std::optional<LocalDate> date) {
        // The balance the statement closes with is the one to check the account against.
        if (balance) {
            statement.statementBalance = balance;
            statement.statementAsOfDate = date;
        }
    };
    for (std::size_t index = firstDataRow(grid, t); index < grid.size(); ++index) {
        const QStringList& row = grid[index];
        const std::size_t rowNumber = index + 1;
        if (row.isEmpty()) {
            statement.warnings.push_back(
                QStringLiteral("Row %1: more than %2 fields, so the row is not read.")
                    .arg(QString::number(rowNumber), QLocale(QLocale::English).toString(kMaxFieldsPerRow)));
            continue;
        }
        if (header && repeatsHeader(row, *header)) {
            ++repeatedHeaders;
            continue;
        }

        const QString* dateText = cell(row, t.dateColumn);
        const std::optional<LocalDate> date = dateText ? parseDate(*dateText, t.dateFormat) : std::nullopt;
        BalanceLine balanceLine = BalanceLine::none;
        for (qsizetype c = 0; c < row.size() && balanceLine == BalanceLine::none; ++c)
            if (c != t.dateColumn && c != t.amountColumn && c != t.debitColumn && c != t.creditColumn)
                balanceLine = balanceLineOf(row[c]);
        if (balanceLine == BalanceLine::either)
            balanceLine = statement.transactions.empty() ? BalanceLine::opening : BalanceLine::closing;
        if (balanceLine != BalanceLine::none) {
            ++balances;
            openingByWords = openingByWords || balanceLine == BalanceLine::opening;
            if (balanceLine == BalanceLine::closing) {
                closingByWords = true;
                setClosingBalance(signedAmount(row), date);
            }
            continue;
        }
        // A line not booked, or never to be, is left out whatever its date cell holds.
        std::optional<std::pair<QString, Booking>> status;
        for (qsizetype c = 0; c < row.size() && !status; ++c)
            if (unmapped(c))
                if (const Booking booking = bookingOf(row[c]); booking != Booking::booked)
                    status = std::pair(row[c].trimmed(), booking);
        if (status) {
            countNotBooked(status->first, false, status->second);
            continue;
        }
        if (!date) {
            if (dateText && isPendingCell(*dateText)) {
                countNotBooked(dateText->trimmed(), true, Booking::pending);
                continue;
            }
            statement.warnings.push_back(QStringLiteral("Row %1: could not parse date.").arg(rowNumber));
            continue;
        }
        const QString* payeeText = cell(row, t.payeeColumn);
        const QString payeeField = payeeText ? payeeText->trimmed() : QString();
        std::optional<MoneyAmount> amount = signedAmount(row);
        if (amount && feeColumn) {
            const QString* fee = cell(row, feeColumn);
            amount = lessFee(*amount, fee ? readAmount(*fee, style) : std::nullopt);
        }
        if (!amount) {
            statement.warnings.push_back(QStringLiteral("Row %1: missing or invalid amount.").arg(rowNumber));
            continue;
        }

        std::optional<QString> memo = optionalCell(row, t.memoColumn);
        // A line that names no one is called by its memo, else by its kind ("General Currency
        // Conversion").
        QString payee = !payeeField.isEmpty() ? payeeField
                        : memo                ? *memo
                                              : optionalCell(row, typeColumn).value_or(QStringLiteral("CSV Transaction"));
        statement.transactions.push_back(ImportedTransaction::make(
            *date, optionalCell(row, t.numberColumn), std::move(payee), std::move(memo), *amount, std::nullopt,
            std::nullopt, optionalCell(row, t.categoryColumn), std::nullopt, true, {}));
        const QString* balanceText = cell(row, balanceColumn);
        const QString* currencyText = cell(row, currencyColumn);
        facts.push_back({balanceText ? readAmount(*balanceText, style) : std::nullopt,
                         currencyText ? currencyText->trimmed().toUpper() : QString()});
    }

    // A file of several currencies (a payment service's) gives the account only the lines in its own.
    std::vector<QString> currencyWarnings;
    if (!accountCurrency.isEmpty() && currencyColumn) {
        QStringList currencies;
        for (const LineFacts& line : facts)
            if (!line.currency.isEmpty() && !currencies.contains(line.currency))
                currencies.append(line.currency);
        if (currencies.size() > 1) {
            const QString own = accountCurrency.toUpper();
            std::vector<std::size_t> leftOut(std::size_t(currencies.size()), 0);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < facts.size(); ++i) {
                if (facts[i].currency.isEmpty() || facts[i].currency == own) {
                    statement.transactions[kept] = std::move(statement.transactions[i]);
                    facts[kept++] = std::move(facts[i]);
                } else {
                    ++leftOut[std::size_t(currencies.indexOf(facts[i].currency))];
                }
            }
            statement.transactions.resize(kept);
            facts.resize(kept);
            for (qsizetype c = 0; c < currencies.size(); ++c)
                if (leftOut[std::size_t(c)] > 0)
                    currencyWarnings.push_back(linesInCurrency(leftOut[std::size_t(c)], currencies[c], own));
        }
    }

    // Balance lines in words the reader does not know: only the first or the last line, and only
    // where the arithmetic says so to the cent.
    auto& lines = statement.transactions;
    std::vector<std::size_t> dropped;
    if (!closingByWords && lines.size() >= 2) {
        // A closing line by the running balance: its amount is the balance beside it, and the
        // balance does not move from the line next to it (oldest line first, the last line;
        // newest first, the first).
        const auto statesBalance = [&](std::size_t edge, std::size_t next) {
            const std::optional<MoneyAmount>& balance = facts[edge].balance;
            return balance && facts[next].balance && !lines[edge].amount.isZero() &&
                   lines[edge].amount.magnitude() == balance->magnitude() && *balance == *facts[next].balance;
        };
        if (statesBalance(lines.size() - 1, lines.size() - 2))
            dropped.push_back(lines.size() - 1);
        else if (statesBalance(0, 1))
            dropped.push_back(0);
    }
    if (!openingByWords && !closingByWords && dropped.empty() && lines.size() >= 4) {
        // An opening and a closing line: the first line's amount and every line between come to
        // the last line's (or, newest line first, the other way round), and the lines between
        // fall within their dates. Two lines between at least: three lines of a statement, one the
        // sum of the other two, are too often just that.
        __int128 between = 0;
        LocalDate earliest = lines[1].date;
        LocalDate latest = lines[1].date;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            between += lines[i].amount.rawValue();
            earliest = std::min(earliest, lines[i].date);
            latest = std::max(latest, lines[i].date);
        }
        const ImportedTransaction& first = lines.front();
        const ImportedTransaction& last = lines.back();
        const auto opensAndCloses = [&](const ImportedTransaction& opening, const ImportedTransaction& closing) {
            return __int128(opening.amount.rawValue()) + between == __int128(closing.amount.rawValue()) &&
                   opening.date <= earliest && closing.date >= latest;
        };
        if (opensAndCloses(first, last))
            dropped = {lines.size() - 1, 0};
        else if (opensAndCloses(last, first))
            dropped = {0, lines.size() - 1};
    }
    if (!dropped.empty()) {
        // The first dropped is the closing line.
        setClosingBalance(lines[dropped.front()].amount, lines[dropped.front()].date);
        balances += dropped.size();
        std::sort(dropped.begin(), dropped.end(), std::greater<>());
        for (const std::size_t i : dropped)
            lines.erase(lines.begin() + std::ptrdiff_t(i));
    }

    std::vector<QString> skipped;
    if (undated > 0) {
        // The words that stood in place of the date or in a status column.
        QStringList quoted;
        for (const QString& word : std::as_const(notBookedWords))
            quoted.append(u'"' + word + u'"');
        const QString words = quoted.join(QStringLiteral(", "));
        const QString what = neverBooked ? QStringLiteral("not booked") : QStringLiteral("not booked yet");
        skipped.push_back(undatedInDate ? QStringLiteral("Skipped %1 %2 (%3 in place of a date).")
                                              .arg(rowsText(undated), what, words)
                                        : QStringLiteral("Skipped %1 %2 (%3).").arg(rowsText(undated), what, words));
    }
    if (balances > 0)
        skipped.push_back(QStringLiteral("Skipped %1 giving the opening or closing balance.").arg(rowsText(balances)));
    if (repeatedHeaders > 0)
        skipped.push_back(QStringLiteral("Skipped %1 repeating the header.").arg(rowsText(repeatedHeaders)));
    skipped.insert(skipped.end(), currencyWarnings.begin(), currencyWarnings.end());
    statement.warnings.insert(statement.warnings.begin(), skipped.begin(), skipped.end());

    // A text file that happens to be picked (one line, or one column, with nothing that reads as a
    // statement row) is not an empty statement; a header row naming a date column is one.
    if (statement.transactions.empty()) {
        const std::size_t width = std::max_element(grid.begin(), grid.end(), [](const auto& a, const auto& b) {
                                      return a.size() < b.size();
                                  })->size();
        const bool namesDate = header && findColumn(headersOf(*header), kDateHeaders).has_value();
        if ((grid.size() == 1 || width == 1) && !namesDate)
            throw LedraError::importParsingFailed(QStringLiteral(
                "This file does not look like a bank statement: it has no rows with a date and an amount."));
    }
    return statement;
}

} // namespace ledra::CSVParser
