#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ledra {

// An ordered list of keywords prepared for plain substring search (an Aho-Corasick automaton).
// One pass over a text finds the earliest-listed keyword that occurs anywhere in it, which is what
// a "first row with a matching keyword wins" table asks for, at a cost set by the text's length
// rather than by the number of keywords.
//
// Each keyword belongs to one or more lanes (bits of a mask), and a search looks at one lane only,
// so one automaton serves tables whose rows are filtered per search (by the sign of an amount,
// say). Matching compares UTF-16 code units exactly: callers fold letter case beforehand.
class KeywordAutomaton {
public:
    static constexpr int kLaneCount = 8;

    // Where in the text a keyword may stand: anywhere, or only where a word starts, that is at
    // the start of the text or after a character that is no letter (a digit, a space, "*", "#"...).
    enum class Where { anywhere, atWordStart };

    struct Keyword {
        QString text;
        // Bit n set: the keyword takes part in searches of lane n.
        std::uint8_t lanes = 0;
    };

    KeywordAutomaton() = default;
    // Index i of `keywords` is keyword i of the results. An empty keyword occurs in every text.
    explicit KeywordAutomaton(const std::vector<Keyword>& keywords);

    // The smallest index of a keyword of `lane` that is a substring of `text` (starting where a
    // word starts, with Where::atWordStart), or none.
    [[nodiscard]] std::optional<std::size_t> firstMatch(QStringView text, int lane,
                                                        Where where = Where::anywhere) const;

private:
    using State = std::int32_t;
    static constexpr std::uint32_t kNoKeyword = UINT32_MAX;

    [[nodiscard]] int symbolOf(char16_t unit) const;

    // Code units that occur in some keyword get a symbol 1..n; every other unit is symbol 0, which
    // no keyword contains and which therefore always leads back to the root.
    std::vector<std::uint16_t> m_asciiSymbols = std::vector<std::uint16_t>(128, 0);
    std::vector<std::pair<char16_t, std::uint16_t>> m_otherSymbols; // sorted by code unit
    int m_symbolCount = 1;
    // Complete transition table, m_symbolCount entries per state; state 0 is the root.
    std::vector<State> m_next;
    // Per state and lane, the smallest keyword index ending here, through failure links included.
    std::vector<std::uint32_t> m_best;
    // For matches at word starts, where each keyword begins matters: the keywords ending exactly at
    // each state (state s owns m_outputs[m_outputStart[s]] up to m_outputStart[s + 1]), the nearest
    // state on the failure path that owns any (-1: none), and each keyword's length and lanes.
    std::vector<std::uint32_t> m_outputStart;
    std::vector<std::uint32_t> m_outputs;
    std::vector<State> m_outputLink;
    std::vector<qsizetype> m_lengths;
    std::vector<std::uint8_t> m_lanes;
};

} // namespace ledra
