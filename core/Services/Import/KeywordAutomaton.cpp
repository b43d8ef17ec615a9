/*
 * Turns a keyword list into a transition table, then runs a text through it one code unit at a
 * time. The constructor's order matters: symbols are numbered first because their count sets the
 * width of each table row, then the keywords are laid out as a trie, the rows are completed
 * breadth first, and the per-state keyword lists are flattened. firstMatch only reads these
 * tables, carrying a state and the smallest keyword index found so far.
 */
#include "Services/Import/KeywordAutomaton.h"

#include <algorithm>
#include <deque>

namespace ledra {

KeywordAutomaton::KeywordAutomaton(const std::vector<Keyword>& keywords) {
    for (const Keyword& keyword : keywords) {
        for (const QChar c : keyword.text) {
            const char16_t unit = c.unicode();
            if (unit < 128) {
                // Zero means no symbol yet, which works because numbering starts at 1; a repeated
                // unit keeps its first number.
                if (m_asciiSymbols[unit] == 0)
                    m_asciiSymbols[unit] = static_cast<std::uint16_t>(m_symbolCount++);
            } else if (std::none_of(m_otherSymbols.begin(), m_otherSymbols.end(),
                                    [unit](const auto& entry) { return entry.first == unit; })) {
                m_otherSymbols.emplace_back(unit, static_cast<std::uint16_t>(m_symbolCount++));
            }
        }
    }
    // symbolOf searches this list by halves, so it must be in order of code unit. Each symbol
    // moves with its unit and need not ascend.
    std::sort(m_otherSymbols.begin(), m_otherSymbols.end());

    const auto symbols = static_cast<std::size_t>(m_symbolCount);
    const auto addState = [&]() {
        m_next.resize(m_next.size() + symbols, -1);
        m_best.resize(m_best.size() + kLaneCount, kNoKeyword);
        return static_cast<State>(m_next.size() / symbols - 1);
    };
    addState();

    // The trie.
    std::vector<std::vector<std::uint32_t>> owned(1);
    for (std::size_t index = 0; index < keywords.size(); ++index) {
        State state = 0;
        for (const QChar c : keywords[index].text) {
            const std::size_t slot = static_cast<std::size_t>(state) * symbols + symbolOf(c.unicode());
            if (m_next[slot] < 0) {
                // addState may reallocate m_next, so the slot is held as an index, not as a
                // reference.
                const State created = addState();
                m_next[slot] = created;
                owned.emplace_back();
            }
            state = m_next[slot];
        }
        // An empty keyword ends at the root. Keywords with equal text share a state and are all
        // kept, since their lanes may differ.
        owned[static_cast<std::size_t>(state)].push_back(static_cast<std::uint32_t>(index));
        m_lengths.push_back(keywords[index].text.size());
        m_lanes.push_back(keywords[index].lanes);
        for (int lane = 0; lane < kLaneCount; ++lane) {
            if (!(keywords[index].lanes & (1u << lane)))
                continue;
            std::uint32_t& best = m_best[static_cast<std::size_t>(state) * kLaneCount + lane];
            best = std::min(best, static_cast<std::uint32_t>(index));
        }
    }

    // Breadth first, so a state's failure target is finished before the state: fill the missing
    // transitions from the failure target and inherit the keywords that end there.
    std::vector<State> failure(m_next.size() / symbols, 0);
    m_outputLink.assign(m_next.size() / symbols, -1);
    std::deque<State> queue;
    for (std::size_t s = 0; s < symbols; ++s) {
        State& child = m_next[s];
        if (child < 0) {
            child = 0;
        } else {
            failure[static_cast<std::size_t>(child)] = 0;
            queue.push_back(child);
        }
    }
    while (!queue.empty()) {
        const State state = queue.front();
        queue.pop_front();
        const auto base = static_cast<std::size_t>(state);
        const auto fail = static_cast<std::size_t>(failure[base]);
        if (state != 0)
            m_outputLink[base] = !owned[fail].empty() ? State(fail) : m_outputLink[fail];
        for (int lane = 0; lane < kLaneCount; ++lane) {
            std::uint32_t& best = m_best[base * kLaneCount + lane];
            best = std::min(best, m_best[fail * kLaneCount + lane]);
        }
        for (std::size_t s = 0; s < symbols; ++s) {
            State& child = m_next[base * symbols + s];
            const State viaFailure = m_next[fail * symbols + s];
            if (child < 0) {
                child = viaFailure;
            } else {
                // With keywords "ab" and "b", the state for "ab" fails to the state for "b": "a"
                // fails to the root, and the root leads there on b.
                failure[static_cast<std::size_t>(child)] = viaFailure;
                queue.push_back(child);
            }
        }
    }

    m_outputStart.reserve(owned.size() + 1);
    // One more offset than there are states, so the last state has an end too: lists of sizes 0,
    // 1, 1 give 0, 0, 1, 2.
    m_outputStart.push_back(0);
    for (const std::vector<std::uint32_t>& own : owned) {
        m_outputs.insert(m_outputs.end(), own.begin(), own.end());
        m_outputStart.push_back(static_cast<std::uint32_t>(m_outputs.size()));
    }
}

int KeywordAutomaton::symbolOf(char16_t unit) const {
    if (unit < 128)
        return m_asciiSymbols[unit];
    const auto found = std::lower_bound(m_otherSymbols.begin(), m_otherSymbols.end(), unit,
                                        [](const auto& entry, char16_t u) { return entry.first < u; });
    return found != m_otherSymbols.end() && found->first == unit ? found->second : 0;
}

std::optional<std::size_t> KeywordAutomaton::firstMatch(QStringView text, int lane, Where where) const {
    // A default-constructed automaton has no rows; one built from an empty list still has its root
    // and finds nothing.
    if (m_next.empty() || lane < 0 || lane >= kLaneCount)
        return std::nullopt;
    const auto symbols = static_cast<std::size_t>(m_symbolCount);
    // The root's own entry covers empty keywords, which start where the text does.
    std::uint32_t best = m_best[static_cast<std::size_t>(lane)];
    State state = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        state =
            m_next[static_cast<std::size_t>(state) * symbols + static_cast<std::size_t>(symbolOf(text[i].unicode()))];
        const std::uint32_t here =
            m_best[static_cast<std::size_t>(state) * kLaneCount + static_cast<std::size_t>(lane)];
        // m_best takes no account of word starts, so it is the best this position could offer; if
        // that does not beat the current result, neither mode needs to look closer.
        if (here >= best)
            continue;
        if (where == Where::anywhere) {
            // The pass goes on, since a keyword ending later may be listed earlier.
            best = here;
            continue;
        }
        // Some keyword ending here would do better: look at each, by where it starts.
        const auto owns = [&](State s) {
            return m_outputStart[static_cast<std::size_t>(s)] != m_outputStart[static_cast<std::size_t>(s) + 1];
        };
        const auto laneBit = static_cast<std::uint8_t>(1u << lane);
        // Stopping at 0 covers both a missing link (-1) and the root, whose empty keywords are
        // already in best.
        for (State s = owns(state) ? state : m_outputLink[static_cast<std::size_t>(state)]; s > 0;
             s = m_outputLink[static_cast<std::size_t>(s)]) {
            for (std::uint32_t o = m_outputStart[static_cast<std::size_t>(s)];
                 o < m_outputStart[static_cast<std::size_t>(s) + 1]; ++o) {
                const std::uint32_t keyword = m_outputs[o];
                if (keyword >= best || !(m_lanes[keyword] & laneBit))
                    continue;
                // A keyword of length 2 ending at i = 3 starts at 4 - 2 = 2, so text[1] decides.
                // Where the keyword ends is not tested: "ab" counts in "abc".
                const qsizetype start = i + 1 - m_lengths[keyword];
                if (start == 0 || !text[start - 1].isLetter())
                    best = keyword;
            }
        }
    }
    if (best == kNoKeyword)
        return std::nullopt;
    return best;
}

} // namespace ledra
