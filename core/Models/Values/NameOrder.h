#pragma once

#include <QString>

#include <memory>

struct UCollator;

namespace ledra {

// Names compared as the user's locale sorts them, ignoring letter case but not accents (a plain
// case-insensitive comparison when ICU has no collator for the locale). Build one per sort: the
// collator is private to the object, so sorts on different threads never share one.
class NameOrder {
public:
    NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;
    ~NameOrder();

    [[nodiscard]] bool less(const QString& a, const QString& b) const;
    [[nodiscard]] bool operator()(const QString& a, const QString& b) const { return less(a, b); }

private:
    struct Closer {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, Closer> m_collator;
};

} // namespace ledra
