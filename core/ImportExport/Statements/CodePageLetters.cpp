#include "ImportExport/Statements/CodePageLetters.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <vector>

namespace ledra::CodePageLetters {

namespace {

// A language written in Latin letters: the letters its words use beyond a to z, in lower case
// (Turkish also "İ", whose lower case is a plain "i"), and those it writes only as a word's last
// letter. Italian puts its accents there alone ("Città", "Più", "Lunedì"): within a word an "ì",
// "ò" or "ù" is a Czech "ě", "ň" or "ů" read in the Western code page. The ordinal marks of "Nº"
// and "1ª" end a word too; within one, "º" is a Romanian "ş" read so.
struct Alphabet {
    QStringView letters;
    QStringView lastLetters = {};
    // The letters a combining mark among `letters` is written after (Vietnamese puts its tones on
    // vowels only); empty where the language writes no combining mark.
    QStringView markBases = {};
    // Letters a word holds one of at most (a Vietnamese syllable carries one tone).
    QStringView oncePerWord = {};
};

// The languages the offered single-byte code pages are written in (Windows-1252 and ISO-8859-15
// for the Western ones, Windows-1250 and ISO-8859-2 for the Central European ones, Windows-1254
// for Turkish).
constexpr std::array kAlphabets{
    Alphabet{u"äöüß"},                 // German
    Alphabet{u"àâæçéèêëîïôœùûüÿ"},     // French
    Alphabet{u"", u"àèéìíîòóùú"},      // Italian
    Alphabet{u"áéíóúñü", u"ªº"},       // Spanish
    Alphabet{u"áâãàçéêíóôõúü", u"ªº"}, // Portuguese
    Alphabet{u"àçèéíïòóúü", u"ªº"},    // Catalan
    Alphabet{u"áàéèêëíïóöúü"},         // Dutch
    Alphabet{u"æøåé"},                 // Danish, Norwegian
    Alphabet{u"åäöéü"},                // Swedish
    Alphabet{u"äöåšž"},                // Finnish
    Alphabet{u"áðéíóúýþæö"},           // Icelandic
    Alphabet{u"áðíóúýæø"},             // Faroese
    Alphabet{u"äöõüšž"},               // Estonian
    Alphabet{u"çë"},                   // Albanian
    Alphabet{u"ąćęłńóśźż"},            // Polish
    Alphabet{u"áčďéěíňóřšťúůýž"},      // Czech
    Alphabet{u"áäčďéíĺľňóôŕšťúýž"},    // Slovak
    Alphabet{u"áéíóöőúüű"},            // Hungarian
    Alphabet{u"čćđšž"},                // Croatian, Slovene
    Alphabet{u"ăâîșțşţ"},              // Romanian
    Alphabet{u"çğıöşüâîûİ"},           // Turkish
    Alphabet{u"ąčęėįšųūž"},            // Lithuanian
    Alphabet{u"āčēģīķļņšūž"},          // Latvian
    // Windows-1258 writes most tones as a combining mark after the vowel.
    Alphabet{u"àáâãèéêìíòóôõùúýăđĩũơưạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ"
             u"\u0300\u0301\u0303\u0309\u0323",
             u"", u"aeiouyâêôơưă",
             u"àáãèéìíòóõùúýĩũạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ"
             u"\u0300\u0301\u0303\u0309\u0323"}, // Vietnamese
};

// A language written in another script than Latin: the letters its words use, in lower case
// (every letter of the script where none are named), and the rules of where they stand. Read in
// the wrong one of two code pages of a script, a word keeps to that script but not to its
// language: Greek in Windows-1251 reads "РЛЗСЩМЗ" (no vowel), "МйуипдпуЯб" (a capital after small
// letters); Russian in Windows-1253 reads "Ξολΰςΰ" (a final sigma within the word).
struct ScriptLanguage {
    QChar::Script script;
    QStringView letters = {};
    // Letters only a word's last letter may be (Greek "ς", Hebrew final forms).
    QStringView lastOnly = {};
    // Letters no word starts or ends with.
    QStringView notFirst = {};
    QStringView notLast = {};
    // Where named, a word of four letters or more holds one of them.
    QStringView vowels = {};
    // Letters that stand only first or after one of `vowels` (Russian "й"), and those that stand
    // only after a letter that is none (Russian "ь", "ъ", "ы").
    QStringView afterVowel = {};
    QStringView afterConsonant = {};
    // Whether a word is all small letters, all capitals, or a capital and small letters.
    bool cased = false;
};

constexpr std::array kScriptLanguages{
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", {}, {}, {}, u"аеёиоуыэюя",
                   u"й", u"ъыь", true}, // Russian
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя", {}, {}, {}, u"аеєиіїоуюя",
                   u"й", u"ь", true}, // Ukrainian
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгдеёжзійклмнопрстуўфхцчшыьэюя", {}, {}, {}, u"аеёіоуыэюя",
                   u"й", u"ыь", true}, // Belarusian
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгдежзийклмнопрстуфхцчшщъьюя", {}, {}, {}, u"аеиоуъюя", u"й",
                   u"ь", true}, // Bulgarian
    // "р" carries a syllable in Serbian and Macedonian ("Трг", "врх").
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгдђежзијклљмнњопрстћуфхцчџш", {}, {}, {}, u"аеиоур", {}, {},
                   true}, // Serbian
    ScriptLanguage{QChar::Script_Cyrillic, u"абвгдѓежзѕијклљмнњопрстќуфхцчџш", {}, {}, {}, u"аеиоур", {}, {},
                   true}, // Macedonian
    ScriptLanguage{QChar::Script_Greek, u"αβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώϊϋΐΰ", u"ς", {}, {},
                   u"αεηιουωάέήίόύώϊϋΐΰ", {}, {}, true}, // Greek
    ScriptLanguage{QChar::Script_Hebrew, {}, u"ךםןףץ"}, // Hebrew
    ScriptLanguage{QChar::Script_Arabic},               // Arabic, Persian, Urdu
    // A following vowel ("ะ", "า", "ำ") or a repetition mark never starts a word, a leading
    // vowel ("เ", "แ", "โ", "ใ", "ไ") never ends one.
    ScriptLanguage{QChar::Script_Thai, {}, {}, u"ะาำฯๆ", u"เแโใไ"}, // Thai
};

struct Word {
    // As read, in their own case.
    std::vector<QChar> letters;
    // Bytes above 0x7F in the word, letters or not.
    int highBytes = 0;
    // A character that is neither a letter nor punctuation stands among the letters ("³", "¹", a
    // control character).
    bool intruded = false;
};

bool spells(const Alphabet& alphabet, const Word& word) {
    int once = 0;
    for (std::size_t i = 0; i < word.letters.size(); ++i) {
        const QChar c = word.letters[i];
        if (c.unicode() < 0x80)
            continue;
        const QChar lower = c.toLower().unicode() < 0x80 ? c : c.toLower();
        if (!alphabet.letters.contains(lower) &&
            !(i + 1 == word.letters.size() && alphabet.lastLetters.contains(lower)))
            return false;
        if (c.isMark() && (i == 0 || !alphabet.markBases.contains(word.letters[i - 1].toLower())))
            return false;
        if (alphabet.oncePerWord.contains(lower) && ++once > 1)
            return false;
    }
    return true;
}

bool writes(const ScriptLanguage& language, const Word& word) {
    const std::size_t n = word.letters.size();
    if (word.letters.front().isMark())
        return false;
    bool hasVowel = false;
    bool capitals = false;
    bool smallAfterFirst = false;
    bool capitalAfterFirst = false;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QChar c = word.letters[i];
        if (c.isMark()) {
            if (c.script() != language.script && c.script() != QChar::Script_Inherited)
                return false;
            continue;
        }
        if (c.script() != language.script)
            return false;
        const QChar lower = c.toLower();
        if (!language.letters.isEmpty() && !language.letters.contains(lower))
            return false;
        if (i + 1 != n && language.lastOnly.contains(lower))
            return false;
        const bool afterAVowel = i > 0 && language.vowels.contains(word.letters[i - 1].toLower());
        if ((language.afterVowel.contains(lower) && i > 0 && !afterAVowel) ||
            (language.afterConsonant.contains(lower) && (i == 0 || afterAVowel)))
            return false;
        hasVowel = hasVowel || language.vowels.contains(lower);
        const bool capital = c.isUpper();
        if (i == 0) {
            capitals = capital;
        } else {
            capitalAfterFirst = capitalAfterFirst || capital;
            smallAfterFirst = smallAfterFirst || !capital;
        }
        ++letters;
    }
    if (language.notFirst.contains(word.letters.front().toLower()) ||
        language.notLast.contains(word.letters.back().toLower()))
        return false;
    if (!language.vowels.isEmpty() && letters >= 4 && !hasVowel)
        return false;
    // All small, all capitals, or a capital and then small letters.
    return !language.cased || !capitalAfterFirst || (capitals && !smallAfterFirst);
}

class Tally {
public:
    void add(const Word& word) {
        if (word.letters.size() < 2 || word.highBytes == 0)
            return;
        const int weight = word.highBytes;
        m_weighed += weight;
        bool belongs = false;
        if (!word.intruded) {
            for (std::size_t k = 0; k < kAlphabets.size(); ++k)
                if (spells(kAlphabets[k], word)) {
                    m_spelled[k] += weight;
                    belongs = true;
                }
            for (std::size_t k = 0; k < kScriptLanguages.size(); ++k)
                if (writes(kScriptLanguages[k], word)) {
                    m_written[k] += weight;
                    belongs = true;
                }
        }
        m_words += belongs ? weight : -2 * weight;
    }

    [[nodiscard]] int score() const {
        const int best = std::max(*std::max_element(m_spelled.begin(), m_spelled.end()),
                                  *std::max_element(m_written.begin(), m_written.end()));
        // The best language's words count again, and the words it cannot spell against it.
        return m_words + best - (m_weighed - best);
    }

private:
    int m_words = 0;
    int m_weighed = 0;
    std::array<int, kAlphabets.size()> m_spelled{};
    std::array<int, kScriptLanguages.size()> m_written{};
};

bool isAsciiLetter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// Windows-1252's left and right single quotes and its acute accent, which Western files write for
// an apostrophe ("Joe’s", "Mc´Donald's").
bool isApostropheByte(unsigned char b) { return b == 0x91 || b == 0x92 || b == 0xB4; }

} // namespace

int score(QByteArrayView sample, QStringView highHalf) {
    if (highHalf.size() != 0x80)
        return 0;
    Tally tally;
    Word word;
    const auto endWord = [&] {
        tally.add(word);
        word.letters.clear();
        word.highBytes = 0;
        word.intruded = false;
    };
    for (const char byte : sample) {
        const auto b = static_cast<unsigned char>(byte);
        if (isAsciiLetter(b)) {
            word.letters.push_back(QChar(b));
            continue;
        }
        if (b < 0x80 || isApostropheByte(b)) {
            endWord();
            continue;
        }
        const QChar c = highHalf[b - 0x80];
        // A combining mark (a Thai vowel or tone, a Hebrew point, a Vietnamese tone) is part of the word.
        if (c.isLetter() || c.isMark()) {
            word.letters.push_back(c);
            ++word.highBytes;
        } else if (c.isSpace() || c.isPunct()) {
            endWord();
        } else {
            word.intruded = true;
            ++word.highBytes;
        }
    }
    endWord();
    return tally.score();
}

} // namespace ledra::CodePageLetters
