#include "ImportExport/StatementText.h"

#include "Persistence/LedraError.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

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

// ICU's detector guesses from byte statistics, and on a short Western file it ranks a Central
// European or Turkish code page as high as Windows-1252. Its answer is taken only when it is
// confident and beats Windows-1252 outright; UTF-16 without a byte-order mark and the EBCDIC
// code pages are never taken, as no bank writes those. On a short Chinese file it is seldom
// confident: where it would answer Windows-1252, text that pairs as GB18030 is read as that.
QString detectedByICU(QByteArrayView bytes);

// The letters of the Western languages the code page serves (German, French, Spanish, Portuguese,
// Italian, Dutch, the Nordic ones) and of the Central European ones Windows-1250 and ISO-8859-2
// serve (Polish, Czech, Slovak, Hungarian, Slovene, Croatian, Romanian), as their words have them;
// the ordinal marks of "Nº" and "1ª" count as Western letters.
constexpr QStringView kWesternLetters = u"\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7\u00e8\u00e9"
                                        u"\u00ea\u00eb\u00ec\u00ed\u00ee\u00ef\u00f1\u00f2\u00f3\u00f4"
                                        u"\u00f5\u00f6\u00f8\u00f9\u00fa\u00fb\u00fc\u00ff\u00df\u0153"
                                        u"\u0161\u017e\u00aa\u00ba";
constexpr QStringView kCentralLetters = u"\u0105\u0107\u0119\u0142\u0144\u00f3\u015b\u017a\u017c"
                                        u"\u00e1\u010d\u010f\u00e9\u011b\u00ed\u0148\u0159\u0161\u0165"
                                        u"\u00fa\u016f\u00fd\u017e\u00e4\u00f4\u013a\u013e\u0155"
                                        u"\u00f6\u00fc\u0151\u0171\u0103\u00e2\u00ee\u0219\u015f\u021b"
                                        u"\u0163\u0111";

std::optional<QString> decodeWithICU(QByteArrayView bytes, const QString& encoding);

// Bytes 0x80 to 0xFF in an encoding ICU knows; one character per byte.
QString highHalf(const char* encoding) {
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(char(b));
    QString text = decodeWithICU(bytes, QString::fromLatin1(encoding)).value_or(QString());
    if (text.size() != 0x80)
        text = QString(0x80, QChar(0xFFFD));
    return text;
}

// How well the high bytes of the sample read as letters of the languages in `letters` when the
// bytes are read by `high` (bytes 0x80 to 0xFF): each such byte within a word counts one for a
// letter of those languages and two against for a character that is no letter at all (Western
// text has no "¹" or "³" inside a word). Italian writes its grave accents at word ends, so within
// a word "ì", "ò" and "ù" are no Western letters.
int wordScore(QByteArrayView sample, QStringView high, QStringView letters, bool western) {
    const auto isHigh = [](char b) { return static_cast<unsigned char>(b) >= 0x80; };
    const auto isAsciiLetter = [](char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); };
    const auto charOf = [&](qsizetype i) { return high[static_cast<unsigned char>(sample[i]) - 0x80]; };
    const auto letterAt = [&](qsizetype i) {
        return i >= 0 && i < sample.size() && (isAsciiLetter(sample[i]) || (isHigh(sample[i]) && charOf(i).isLetter()));
    };
    int score = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (!isHigh(sample[i]))
            continue;
        const bool before = i > 0 && isAsciiLetter(sample[i - 1]);
        const bool after = i + 1 < sample.size() && isAsciiLetter(sample[i + 1]);
        if (!before && !after)
            continue;
        const QChar c = charOf(i);
        if (!c.isLetter()) {
            score -= 2;
            continue;
        }
        const QChar lower = c.toLower();
        if (western && letterAt(i + 1) && (lower == u'\u00ec' || lower == u'\u00f2' || lower == u'\u00f9'))
            continue;
        if (letters.contains(lower))
            ++score;
    }
    return score;
}

// Where ICU answers Windows-1252 for a short Central European file, the high bytes decide: read
// as Windows-1252, a Polish file has "kart¹" and "Wyp³ata" where Windows-1250 gives "kartą" and
// "Wypłata". The Central European reading is taken only when its words score higher; a Western
// file ("Müller", "Ação", "Crédit") scores at least as well as Windows-1252 and stays so.
// ISO-8859-2 puts some of those letters elsewhere ("ą" at 0xB1, "ś" at 0xB6), and has no
// characters at 0x80 to 0x9F, where Windows-1250 has "ś", "ź", "š" and "ž".
std::optional<QString> centralEuropeanEncoding(QByteArrayView sample) {
    static const QString windows1250 = highHalf("windows-1250");
    static const QString iso88592 = highHalf("ISO-8859-2");
    static const QString windows1252 = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes.append(char(b));
        return decodeWindows1252(bytes);
    }();
    const int western = wordScore(sample, windows1252, kWesternLetters, true);
    const int central = wordScore(sample, windows1250, kCentralLetters, false);
    const bool controls = std::any_of(sample.begin(), sample.end(), [](char b) {
        return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
    });
    const int latin2 = controls ? std::numeric_limits<int>::min() : wordScore(sample, iso88592, kCentralLetters, false);
    if (std::max(central, latin2) <= std::max(western, 0))
        return std::nullopt;
    return latin2 > central ? QStringLiteral("ISO-8859-2") : QStringLiteral("windows-1250");
}

QString detectedEncoding(QByteArrayView bytes) {
    constexpr qsizetype kSample = 64 * 1024;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSample));
    const QString detected = detectedByICU(sample);
    if (!isWindows1252Family(detected))
        return detected;
    if (pairsAsGB18030(sample))
        return QStringLiteral("GB18030");
    return centralEuropeanEncoding(sample).value_or(detected);
}

QString detectedByICU(QByteArrayView sample) {
    constexpr int kConfident = 50;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status))
        return kWindows1252;
    ucsdet_setText(detector.get(), sample.data(), static_cast<int32_t>(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches)
        return kWindows1252;
    int latinConfidence = 0;
    for (int32_t i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        if (isWindows1252Family(name))
            latinConfidence = std::max(latinConfidence, int(ucsdet_getConfidence(matches[i], &status)));
    }
    for (int32_t i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        const int confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || confidence < kConfident)
            break;
        if (isWindows1252Family(name))
            return kWindows1252;
        if (name.startsWith(u"UTF", Qt::CaseInsensitive) || name.startsWith(u"IBM", Qt::CaseInsensitive))
            continue;
        if (confidence > latinConfidence)
            return name;
    }
    return kWindows1252;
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
            QStringLiteral("windows-1250"), QStringLiteral("windows-1251"), QStringLiteral("KOI8-R"),
            QStringLiteral("ISO-8859-7"),   QStringLiteral("windows-1254"), QStringLiteral("Shift_JIS"),
            QStringLiteral("EUC-JP"),       QStringLiteral("EUC-KR"),       QStringLiteral("GB18030"),
            QStringLiteral("Big5"),         QStringLiteral("UTF-16LE"),     QStringLiteral("UTF-16BE")};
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
