#include "ImportExport/CodePageLetters.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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
    for (std::size_t i = 0; i < word.letters.size(); ++i) {
        const QChar c = word.letters[i];
        if (c.unicode() < 0x80)
            continue;
        const QChar lower = c.toLower().unicode() < 0x80 ? c : c.toLower();
        if (!alphabet.letters.contains(lower) &&
            !(i + 1 == word.letters.size() && alphabet.lastLetters.contains(lower)))
            return false;
    }
    return true;
}

// The one script other than Latin every letter of the word is written in (Cyrillic, Greek…);
// none for a Latin word or one that mixes scripts.
std::optional<QChar::Script> singleScriptOf(const Word& word) {
    const QChar::Script script = word.letters.front().script();
    if (script == QChar::Script_Latin || script == QChar::Script_Common || script == QChar::Script_Inherited)
        return std::nullopt;
    const bool same =
        std::all_of(word.letters.begin(), word.letters.end(), [&](QChar c) { return c.script() == script; });
    return same ? std::optional(script) : std::nullopt;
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
            if (const auto script = singleScriptOf(word)) {
                m_scripts[*script] += weight;
                belongs = true;
            }
        }
        m_words += belongs ? weight : -2 * weight;
    }

    [[nodiscard]] int score() const {
        int best = *std::max_element(m_spelled.begin(), m_spelled.end());
        for (const auto& [script, weight] : m_scripts)
            best = std::max(best, weight);
        // The best language's words count again, and the words it cannot spell against it.
        return m_words + best - (m_weighed - best);
    }

private:
    int m_words = 0;
    int m_weighed = 0;
    std::array<int, kAlphabets.size()> m_spelled{};
    std::map<QChar::Script, int> m_scripts;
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
        if (c.isLetter()) {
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
