#include "ImportExport/Statements/StatementText.h"

#include "ImportExport/Statements/CodePageLetters.h"
#include "Persistence/LedraError.h"

#include <QStringDecoder>

#include <algorithm>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace ledra::StatementText {

namespace {

// 0x80 to 0x9F; the other bytes are their own code points.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? kWindows1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

namespace {

const QString kWindows1252 = QStringLiteral("windows-1252");

bool isWindows1252Family(const QString& name) {
    return name.compare(u"windows-1252", Qt::CaseInsensitive) == 0 ||
           name.compare(u"ISO-8859-1", Qt::CaseInsensitive) == 0;
}

// Whether every byte above 0x7F stands in a GB18030 sequence (two bytes: a lead 0x81 to 0xFE and a
// trail 0x40 to 0xFE but 0x7F; four bytes: lead, digit, lead, digit), and some two characters of
// two high bytes each stand side by side, as Chinese text has them. A Western file in
// Windows-1252 has its accented letters among plain ones ("Müller" pairs as one such sequence,
// never as two in a row), so it is not taken for Chinese.
bool pairsAsGB18030(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    int streak = 0;
    bool twoInARow = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char b = byte(i);
        if (b < 0x80) {
            streak = 0;
            ++i;
            continue;
        }
        if (!isLead(b) || i + 1 >= bytes.size())
            return false;
        const unsigned char trail = byte(i + 1);
        if (isDigit(trail)) {
            if (i + 3 >= bytes.size() || !isLead(byte(i + 2)) || !isDigit(byte(i + 3)))
                return false;
            streak = 0;
            i += 4;
            continue;
        }
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
        streak = trail >= 0x80 ? streak + 1 : 0;
        twoInARow = twoInARow || streak >= 2;
        i += 2;
    }
    return twoInARow;
}

// What ICU's charset detector makes of the bytes.
struct ICUGuess {
    // The encoding taken as it stands: ICU's answer when it is confident and beats Windows-1252
    // outright, else Windows-1252. On a short Western file ICU ranks a Central European or Turkish
    // code page as high as Windows-1252, so nothing less is taken; UTF-16 without a byte-order mark
    // and the EBCDIC code pages are never taken, as no bank writes those.
    QString answer;
    // Every encoding it weighed, likeliest first, however unsure (UTF-16, UTF-32 and EBCDIC left
    // out): statistics tell Russian in KOI8-R from Windows-1251, or Greek from Cyrillic, where the
    // letters alone cannot.
    QStringList ranking;
};
ICUGuess guessedByICU(QByteArrayView sample);

std::optional<QString> decodeWithICU(QByteArrayView bytes, const QString& encoding);

// Whether ICU knows the encoding and writes every character in one byte.
bool isSingleByte(const QString& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = encoding.toLatin1();
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name.constData(), &status),
                                                                       &ucnv_close);
    return U_SUCCESS(status) && converter && ucnv_getMaxCharSize(converter.get()) == 1;
}

// Bytes 0x80 to 0xFF as the encoding reads them, one character each; empty for an encoding that is
// not single-byte.
QString highHalf(const QString& encoding) {
    if (!isWindows1252Family(encoding) && !isSingleByte(encoding))
        return QString();
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(char(b));
    QString text = decode(bytes, encoding).value_or(QString());
    return text.size() == 0x80 ? text : QString();
}

struct CodePage {
    QString name;
    QString highHalf;
};

// The single-byte code pages of the import screens' menu, Windows-1252 first.
const std::vector<CodePage>& offeredCodePages() {
    static const std::vector<CodePage> pages = [] {
        std::vector<CodePage> found{{kWindows1252, highHalf(kWindows1252)}};
        for (const QString& name : offeredEncodings())
            if (QString half = highHalf(name); !isWindows1252Family(name) && !half.isEmpty())
                found.push_back({name, std::move(half)});
        return found;
    }();
    return pages;
}

// Whether the two code pages read every byte above 0x7F the sample holds alike.
bool readAlike(QByteArrayView sample, const CodePage& a, const CodePage& b) {
    return std::all_of(sample.begin(), sample.end(), [&](char byte) {
        const auto high = static_cast<unsigned char>(byte);
        return high < 0x80 || a.highHalf[high - 0x80] == b.highHalf[high - 0x80];
    });
}

// The code page whose reading gives the text's words the letters of one language best, over every
// single-byte one the menu offers and the single-byte one ICU ranks highest of those the menu lacks
// (Hebrew, say). Another than Windows-1252 is taken only when it scores strictly higher, so a
// Western file stays Western. Of code pages that score alike, the one ICU ranks highest is taken,
// or the first in the menu that reads the text the same (Windows-1250 and ISO-8859-2 agree on
// every Czech and Hungarian letter, Windows-1254 and ISO-8859-9 on every Turkish one); without a
// ranking the menu's order decides.
QString encodingByLetters(QByteArrayView sample, const QStringList& ranking) {
    std::vector<CodePage> pages = offeredCodePages();
    const auto named = [](const QString& name) {
        return [&name](const CodePage& page) { return page.name.compare(name, Qt::CaseInsensitive) == 0; };
    };
    for (const QString& name : ranking) {
        if (isWindows1252Family(name) || std::any_of(pages.begin(), pages.end(), named(name)))
            continue;
        if (QString half = highHalf(name); !half.isEmpty()) {
            pages.push_back({name, std::move(half)});
            break;
        }
    }

    const int western = CodePageLetters::score(sample, pages.front().highHalf);
    std::vector<const CodePage*> best;
    int bestScore = western;
    for (auto page = std::next(pages.begin()); page != pages.end(); ++page) {
        const int score = CodePageLetters::score(sample, page->highHalf);
        if (score > bestScore)
            best.clear();
        if (score > bestScore || (score == bestScore && !best.empty()))
            best.push_back(&*page);
        bestScore = std::max(bestScore, score);
    }
    if (best.empty())
        return kWindows1252;
    for (const QString& name : ranking) {
        const auto ranked =
            std::find_if(best.begin(), best.end(), [&](const CodePage* page) { return named(name)(*page); });
        if (ranked == best.end())
            continue;
        const auto twin = std::find_if(best.begin(), ranked,
                                       [&](const CodePage* page) { return readAlike(sample, *page, **ranked); });
        return (*twin)->name;
    }
    return best.front()->name;
}

QString detectedEncoding(QByteArrayView bytes) {
    constexpr qsizetype kSample = 64 * 1024;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSample));
    const ICUGuess icu = guessedByICU(sample);
    // On a short Chinese file ICU is seldom confident: where it would answer Windows-1252, text
    // that pairs as GB18030 is read as that.
    if (isWindows1252Family(icu.answer) && pairsAsGB18030(sample))
        return QStringLiteral("GB18030");
    if (!isWindows1252Family(icu.answer) && !isSingleByte(icu.answer))
        return icu.answer;
    return encodingByLetters(sample, icu.ranking);
}

ICUGuess guessedByICU(QByteArrayView sample) {
    constexpr int kConfident = 50;
    ICUGuess guess{kWindows1252, {}};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status))
        return guess;
    ucsdet_setText(detector.get(), sample.data(), static_cast<int32_t>(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches)
        return guess;
    int latinConfidence = 0;
    bool decided = false;
    for (int32_t i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        if (isWindows1252Family(name))
            latinConfidence = std::max(latinConfidence, int(ucsdet_getConfidence(matches[i], &status)));
    }
    for (int32_t i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        const int confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status))
            break;
        if (name.startsWith(u"UTF", Qt::CaseInsensitive) || name.startsWith(u"IBM", Qt::CaseInsensitive))
            continue;
        guess.ranking.append(name);
        if (decided || confidence < kConfident)
            continue;
        decided = isWindows1252Family(name) || confidence > latinConfidence;
        if (decided && !isWindows1252Family(name))
            guess.answer = name;
    }
    return guess;
}

std::optional<QString> decodeWithICU(QByteArrayView bytes, const QString& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = encoding.toLatin1();
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name.constData(), &status),
                                                                       &ucnv_close);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    // Every input byte yields at most two UTF-16 units, whatever the encoding.
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

QString detectEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16BE");
    if (bytes.isValidUtf8())
        return QStringLiteral("UTF-8");
    return detectedEncoding(bytes);
}

std::optional<QString> decode(QByteArrayView bytes, const QString& encoding) {
    if (encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    if (encoding.compare(u"UTF-16LE", Qt::CaseInsensitive) == 0 ||
        encoding.compare(u"UTF-16BE", Qt::CaseInsensitive) == 0) {
        const bool little = encoding.compare(u"UTF-16LE", Qt::CaseInsensitive) == 0;
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const bool bom = bytes.startsWith(little ? "\xFF\xFE" : "\xFE\xFF");
        return QString(decoder(bom ? bytes.sliced(2) : bytes));
    }
    if (isWindows1252Family(encoding))
        return decodeWindows1252(bytes);
    return decodeWithICU(bytes, encoding);
}

QString decode(QByteArrayView bytes) {
    // The common case first, without asking the detector anything.
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") &&
        bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return decode(bytes, detectEncoding(bytes)).value_or(decodeWindows1252(bytes));
}

QStringList offeredEncodings() {
    return {QStringLiteral("UTF-8"),        QStringLiteral("windows-1252"), QStringLiteral("ISO-8859-15"),
            QStringLiteral("windows-1250"), QStringLiteral("ISO-8859-2"),   QStringLiteral("windows-1254"),
            QStringLiteral("windows-1257"), QStringLiteral("windows-1258"), QStringLiteral("windows-1251"),
            QStringLiteral("KOI8-R"),       QStringLiteral("ISO-8859-5"),   QStringLiteral("windows-1253"),
            QStringLiteral("ISO-8859-7"),   QStringLiteral("windows-1255"), QStringLiteral("windows-1256"),
            QStringLiteral("windows-874"),  QStringLiteral("Shift_JIS"),    QStringLiteral("EUC-JP"),
            QStringLiteral("EUC-KR"),       QStringLiteral("GB18030"),      QStringLiteral("Big5"),
            QStringLiteral("UTF-16LE"),     QStringLiteral("UTF-16BE")};
}

QString fileTooLarge(const QString& fileName) {
    return QStringLiteral("%1 is larger than %2 MB, more than any statement holds, and is not read.")
        .arg(fileName.isEmpty() ? QStringLiteral("This file") : u'"' + fileName + u'"',
             QString::number(kMaxStatementFileBytes / (1024 * 1024)));
}

void refuseOversizedFile(QByteArrayView bytes) {
    if (bytes.size() > kMaxStatementFileBytes)
        throw LedraError::importParsingFailed(fileTooLarge());
}

QString investmentActivityNotImported(std::int64_t count) {
    return count == 1 ? QStringLiteral("1 investment transaction in this file is not imported into a bank or card "
                                       "account.")
                      : QStringLiteral("%1 investment transactions in this file are not imported into a bank or card "
                                       "account.")
                            .arg(count);
}

QString onlyInvestmentActivity(std::int64_t count) {
    return QStringLiteral("This file holds only investment activity (%1), which is not imported into a bank or card "
                          "account.")
        .arg(count == 1 ? QStringLiteral("1 transaction") : QStringLiteral("%1 transactions").arg(count));
}

QString normalized(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* write = out.data();
    const QChar* read = text.data();
    const QChar* const end = read + text.size();
    while (read != end) {
        const QChar c = *read++;
        if (c == QChar(0xFEFF))
            continue;
        if (c == u'\r') {
            *write++ = u'\n';
            if (read != end && *read == u'\n')
                ++read;
            continue;
        }
        *write++ = c;
    }
    out.truncate(write - out.constData());
    return out;
}

QString singleLine(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            out.append(c);
            continue;
        }
        out.append(u' ');
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

std::optional<std::int64_t> parseDatePart(QStringView text) {
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
            __builtin_add_overflow(value, std::int64_t{c.unicode() - u'0'}, &value))
            return std::nullopt;
    }
    return value;
}

} // namespace ledra::StatementText
