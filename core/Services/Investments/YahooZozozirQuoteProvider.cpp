/*
 * Fetches quotes from the Yahoo Finance chart service and turns its JSON into look-up results and
 * dated closing prices. A call builds an address from the symbol, sends one blocking GET and hands
 * the body to a static parser that touches no network. Failures split in two: ServiceError for a
 * service that fails or answers in an unexpected shape, LedraError::securityNotFound for a symbol
 * it has nothing on. The const request path changes no member, which lets several calls share one
 * provider.
 */
#include "Services/Investments/YahooZozozirQuoteProvider.h"

#include "Persistence/LedraError.h"
#include "Services/Common/HttpGet.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTimeZone>

#include <cmath>

namespace ledra {

namespace {

const QString kUnreadableReply = QStringLiteral("The quote service's answer could not be read.");

// Being noreturn lets the readers below call this in a bare if and carry on as though the type
// were proven.
[[noreturn]] void unreadable() { throw YahooZozozirQuoteProvider::ServiceError(kUnreadableReply); }

// The member, or an undefined value when it is absent or null.
QJsonValue member(const QJsonObject& object, const char* key) {
    // Qt yields Undefined for a missing key and Null for an explicit null. Folding both into
    // Undefined leaves the typed readers a single test for absence.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

// Three outcomes: the object, nullopt when absent or null, and a throw for any other type. Callers
// may therefore treat nullopt as "not given" and never as "malformed".
std::optional<QJsonObject> objectMember(const QJsonObject& object, const char* key) {
    const QJsonValue value = member(object, key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject())
        unreadable();
    return value.toObject();
}

std::optional<QJsonArray> arrayMember(const QJsonObject& object, const char* key) {
    const QJsonValue value = member(object, key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        unreadable();
    return value.toArray();
}

std::optional<QString> stringMember(const QJsonObject& object, const char* key) {
    const QJsonValue value = member(object, key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        unreadable();
    return value.toString();
}

// A number sent as text, such as "12.5", is not converted; it fails the reply.
std::optional<double> numberMember(const QJsonObject& object, const char* key) {
    const QJsonValue value = member(object, key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isDouble())
        unreadable();
    return value.toDouble();
}

// The first element of an array of objects; each element present must be an object.
std::optional<QJsonObject> firstObject(const std::optional<QJsonArray>& array) {
    if (!array)
        return std::nullopt;
    // Every element is checked although only the first is used, so [{}, 3] fails as unreadable
    // instead of passing on its first entry.
    for (const QJsonValue& element : *array)
        if (!element.isObject())
            unreadable();
    if (array->isEmpty())
        return std::nullopt;
    return array->first().toObject();
}

// An empty body or cut-off JSON fails in the parser; valid JSON whose top level is an array fails
// the object test.
QJsonObject documentObject(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        unreadable();
    return document.object();
}

// A missing chart, a null result and an empty result array all end as nullopt. The look-up reports
// that as an unknown security, while the history parser returns an empty list.
std::optional<QJsonObject> firstResult(const QJsonObject& root) {
    const std::optional<QJsonObject> chart = objectMember(root, "chart");
    if (!chart)
        return std::nullopt;
    return firstObject(arrayMember(*chart, "result"));
}

// Matching ignores case. An absent instrument or an unlisted word falls through to stock, so a new
// kind of instrument never fails a look-up.
SecurityType typeForInstrument(const std::optional<QString>& instrument) {
    const QString word = instrument.value_or(QString()).toUpper();
    if (word == QLatin1String("ETF"))
        return SecurityType::etf;
    if (word == QLatin1String("MUTUALFUND"))
        return SecurityType::mutualFund;
    if (word == QLatin1String("INDEX"))
        return SecurityType::index;
    if (word == QLatin1String("MONEYMARKET"))
        return SecurityType::cashEquivalent;
    return SecurityType::stock;
}

// The exchange's own calendar day of an instant: moved by the exchange's offset from UTC. None for
// a time that names no day the vault can date a price with (years 1 to 9999).
std::optional<QDate> exchangeDay(double timestamp, double offsetSeconds) {
    constexpr double kLimit = 1e14; // far beyond any calendar the bars could mean
    // The offset is added to the instant and the sum is then read as UTC, which gives the
    // exchange's wall-clock date without a time zone table. For example, 1700000000 is 14 November
    // 2023, 22:13:20 UTC; with an offset of 32400 seconds it becomes 07:13:20 on the 15th, and the
    // 15th is the bar's day.
    const double shifted = std::floor(timestamp) + std::floor(offsetSeconds);
    // This must come before the cast below: converting a NaN, an infinity or a double outside the
    // range of qint64 to an integer is undefined behaviour.
    if (!std::isfinite(shifted) || std::fabs(shifted) > kLimit)
        return std::nullopt;
    const QDate day = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(shifted), QTimeZone::utc()).date();
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return std::nullopt;
    return day;
}

// A bar's day, or none for one the vault must not store: a time outside years 1 to 9999, or after
// the exchange's tomorrow (a price dated in the future would stay the security's newest for ever;
// tomorrow is allowed for the zones ahead of the clock that read "today").
std::optional<LocalDate> barDay(double timestamp, double offsetSeconds, const QDateTime& now) {
    // Both days use the same offset, so they compare in the exchange's calendar. If today there is
    // the 10th, a bar of the 11th is kept and one of the 12th refused.
    const std::optional<QDate> day = exchangeDay(timestamp, offsetSeconds);
    const std::optional<QDate> today =
        exchangeDay(static_cast<double>(now.toSecsSinceEpoch()), offsetSeconds);
    if (!day || (today && *day > today->addDays(1)))
        return std::nullopt;
    return LocalDate(day->year(), day->month(), day->day());
}

// The price as the vault holds it, or none when it cannot: not finite, not positive, below the
// smallest step of money (it would be stored as zero) or beyond the range of money.
std::optional<MoneyAmount> storablePrice(double value) {
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    // The last test compares the original value with one raw step, so a price below that step is
    // refused even if the conversion rounds it up to something positive.
    const std::optional<MoneyAmount> price = MoneyAmount::fromQuotePrice(value);
    if (!price || !price->isPositive() || value < MoneyAmount::fromRaw(1).decimalValue().toDouble())
        return std::nullopt;
    return price;
}

} // namespace

// Adds whichever slash is missing: "v8/finance/chart" becomes "/v8/finance/chart/". The closing
// one matters because requestAddress appends the symbol directly to the endpoint.
QUrl YahooZozozirQuoteProvider::chartAddress(const QString& host, const QString& path) {
    QString cleanPath = path.trimmed();
    if (!cleanPath.startsWith(u'/'))
        cleanPath.prepend(u'/');
    if (!cleanPath.endsWith(u'/'))
        cleanPath.append(u'/');
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host.trimmed(), QUrl::StrictMode);
    url.setPath(cleanPath);
    return url;
}

YahooZozozirQuoteProvider::YahooZozozirQuoteProvider()
    : YahooZozozirQuoteProvider(chartAddress(QString::fromLatin1(kDefaultHost), QString::fromLatin1(kDefaultPath))) {}

// The default stop token has no stop state, so such a provider can't be stopped early and its
// requests end by their limits alone.
YahooZozozirQuoteProvider::YahooZozozirQuoteProvider(QUrl chartEndpoint, int historyLimitMs, std::stop_token stop)
    : m_chartEndpoint(std::move(chartEndpoint)), m_historyLimitMs(historyLimitMs), m_stop(std::move(stop)) {}

// The words are matched exactly, case included; anything else, such as "1y", gets daily bars.
QString YahooZozozirQuoteProvider::intervalForRange(const QString& range) {
    if (range == QLatin1String("5y") || range == QLatin1String("10y") || range == QLatin1String("max"))
        return QStringLiteral("1wk");
    return QStringLiteral("1d");
}

std::optional<QUrl> YahooZozozirQuoteProvider::requestAddress(const QString& symbol, const QString& query) const {
    // One path segment: everything but letters, digits and "-._~" is percent-encoded, and a
    // segment of dots alone would climb the path.
    if (symbol.isEmpty() || symbol.count(u'.') == symbol.size())
        return std::nullopt;
    // Encoding turns "^GSPC" into "%5EGSPC", and a slash or question mark in the symbol into %2F
    // or %3F, so neither can start a new segment or the query.
    const QByteArray segment = QUrl::toPercentEncoding(symbol);
    // The parts are joined as encoded bytes and parsed as such, so the percent signs made above
    // are not encoded a second time. The query is appended as it stands and must bring its own
    // question mark.
    const QUrl address = QUrl::fromEncoded(m_chartEndpoint.toEncoded() + segment + query.toUtf8(), QUrl::StrictMode);
    if (!address.isValid() || !HttpGet::isWebAddress(address))
        return std::nullopt;
    return address;
}

QByteArray YahooZozozirQuoteProvider::request(const QUrl& address, int timeoutMs, const QString& notFoundSymbol,
                                              std::optional<int> limitMs) const {
    const HttpGetResult result =
        HttpGet::fetch(address, HttpGetLimits{timeoutMs, kMaxReplyBytes, limitMs.value_or(60 * 1000)}, m_stop);
    // A server that limits requests or fails says nothing about the symbol: the user is told the
    // service failed, not that the security does not exist.
    if (result.outcome == HttpGetResult::Outcome::badStatus && result.status == 429)
        throw ServiceError(QStringLiteral("The quote service is limiting requests (HTTP 429) and answered none "
                                          "for %1. Wait a few minutes and try again.")
                               .arg(notFoundSymbol));
    // The symbol is filled in last, so a percent marker inside it can't be mistaken for a
    // placeholder by a later arg call.
    if (result.outcome == HttpGetResult::Outcome::badStatus && result.status >= 500 && result.status <= 599)
        throw ServiceError(QStringLiteral("The quote service failed (HTTP %1) and answered nothing for %2. Try "
                                          "again later.")
                               .arg(result.status)
                               .arg(notFoundSymbol));
    // Only bad statuses other than 429 and 500 to 599 get here, for instance 404; they count as an
    // answer about the symbol. Moving this test up would hide both service failures above.
    if (result.outcome == HttpGetResult::Outcome::badStatus)
        throw LedraError::securityNotFound(notFoundSymbol);
    if (!result.ok())
        throw ServiceError(result.errorText, result.outcome == HttpGetResult::Outcome::timedOut);
    return result.body;
}

SecurityLookupResult YahooZozozirQuoteProvider::lookup(const QString& symbol) const {
    const QString normalized = symbol.trimmed().toUpper();
    if (normalized.isEmpty())
        throw LedraError::securityNotFound(symbol);
    // The parser reads only the meta block, so the bars of this short range are never used.
    const std::optional<QUrl> address = requestAddress(normalized, QStringLiteral("?range=5d&interval=1d"));
    if (!address)
        throw LedraError::securityNotFound(normalized);
    // Bounded as a whole, not only while no data arrives: a server dripping bytes ends too.
    return parseLookupJSON(request(*address, kLookupTimeoutMs, normalized, kLookupTimeoutMs), normalized);
}

std::vector<FetchedQuotePoint> YahooZozozirQuoteProvider::fetchHistory(const QString& symbol, const QString& range) {
    return fetchHistory(symbol, range, intervalForRange(range));
}

// The symbol goes out exactly as given, neither trimmed nor upper-cased as in lookup.
std::vector<FetchedQuotePoint> YahooZozozirQuoteProvider::fetchHistory(const QString& symbol, const QString& range,
                                                                       const QString& interval) const {
    const std::optional<QUrl> address =
        requestAddress(symbol, QStringLiteral("?range=") + range + QStringLiteral("&interval=") + interval);
    if (!address)
        throw LedraError::securityNotFound(symbol);
    return parseChartJSON(request(*address, m_historyLimitMs, symbol, m_historyLimitMs));
}

SecurityLookupResult YahooZozozirQuoteProvider::parseLookupJSON(const QByteArray& body, const QString& fallbackSymbol) {
    const std::optional<QJsonObject> result = firstResult(documentObject(body));
    const std::optional<QJsonObject> meta = result ? objectMember(*result, "meta") : std::nullopt;
    if (!meta)
        throw LedraError::securityNotFound(fallbackSymbol);

    // All fields are read before any is used, so one of the wrong type fails the whole reply.
    const std::optional<QString> symbol = stringMember(*meta, "symbol");
    const std::optional<QString> longName = stringMember(*meta, "longName");
    const std::optional<QString> shortName = stringMember(*meta, "shortName");
    const std::optional<QString> instrument = stringMember(*meta, "instrumentType");
    const std::optional<double> price = numberMember(*meta, "regularMarketPrice");
    const std::optional<QString> currency = stringMember(*meta, "currency");

    SecurityLookupResult lookup;
    lookup.symbol = symbol.value_or(fallbackSymbol).toUpper();
    lookup.name = longName ? *longName : shortName ? *shortName : fallbackSymbol.toUpper();
    lookup.securityType = typeForInstrument(instrument);
    // An absent, zero or negative price doesn't fail the look-up; currentPrice just stays
    // unassigned.
    if (price && std::isfinite(*price) && *price > 0)
        lookup.currentPrice = MoneyAmount::fromQuotePrice(*price);
    lookup.currencyCode = currency.value_or(QStringLiteral("USD"));
    return lookup;
}

std::vector<FetchedQuotePoint> YahooZozozirQuoteProvider::parseChartJSON(const QByteArray& body) {
    return parseChartJSON(body, QDateTime::currentDateTimeUtc());
}

std::vector<FetchedQuotePoint> YahooZozozirQuoteProvider::parseChartJSON(const QByteArray& body, const QDateTime& now) {
    const std::optional<QJsonObject> result = firstResult(documentObject(body));
    if (!result)
        return {};
    const std::optional<QJsonObject> meta = objectMember(*result, "meta");
    // Without an offset, bars are dated by their UTC day.
    const double offset = meta ? numberMember(*meta, "gmtoffset").value_or(0.0) : 0.0;
    const std::optional<QJsonArray> timestamps = arrayMember(*result, "timestamp");
    const std::optional<QJsonObject> indicators = objectMember(*result, "indicators");
    // Unlike a close, a timestamp may not be null: a bar without a time fails the reply.
    if (timestamps)
        for (const QJsonValue& timestamp : *timestamps)
            if (!timestamp.isDouble())
                unreadable();
    const std::optional<QJsonObject> quote = indicators ? firstObject(arrayMember(*indicators, "quote")) : std::nullopt;
    const std::optional<QJsonArray> closes = quote ? arrayMember(*quote, "close") : std::nullopt;
    if (closes)
        for (const QJsonValue& close : *closes)
            if (!close.isNull() && !close.isDouble())
                unreadable();
    // Comes after the type checks, so a malformed array throws even when the other one is missing.
    if (!timestamps || !closes)
        return {};

    std::vector<FetchedQuotePoint> points;
    // Times and closes pair up by index. With five times and four closes, four bars are read and
    // the fifth time is dropped.
    const qsizetype count = std::min(timestamps->size(), closes->size());
    points.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonValue close = closes->at(i);
        // A bar without a close is a day without trading.
        if (close.isNull())
            continue;
        const std::optional<LocalDate> day = barDay(timestamps->at(i).toDouble(), offset, now);
        const std::optional<MoneyAmount> price = storablePrice(close.toDouble());
        // The day is tested first, so a bar with both a bad time and a bad price is refused for
        // its time. A refused bar still takes its place in the list, whereas one without a close
        // leaves no trace.
        if (!day)
            points.push_back(FetchedQuotePoint{.refusal = FetchedQuotePoint::Refusal::time});
        else if (!price)
            points.push_back(FetchedQuotePoint{.refusal = FetchedQuotePoint::Refusal::price});
        else
            points.push_back(FetchedQuotePoint{*day, *price});
    }
    return points;
}

} // namespace ledra
