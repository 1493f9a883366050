// Member tables of the drawing families. A family's mode struct lists its
// fields once, each with the number of values it takes; the mode word is
// the mixed-radix number of those fields (first field lowest), so the
// encoding used to pick a member and the decoding used to build the table
// cannot drift apart.
#pragma once
#include <array>
#include <type_traits>
#include <utility>

namespace rastel {

// One field of a mode struct and how many values it takes (0 to values - 1).
template <auto member, unsigned values>
struct modefield {
    static constexpr unsigned count = values;

    template <class mode>
    static constexpr unsigned get(const mode& m) {
        return static_cast<unsigned>(m.*member);
    }
    template <class mode>
    static constexpr void set(mode& m, unsigned value) {
        using type = std::remove_cvref_t<decltype(m.*member)>;
        m.*member = static_cast<type>(value);
    }
};

// The mode word of a mode struct with these fields.
template <class mode, class... fields>
struct modeword {
    static constexpr unsigned count = (fields::count * ...);

    static constexpr unsigned encode(const mode& m) {
        unsigned word = 0, radix = 1;
        ((word += fields::get(m) * radix, radix *= fields::count), ...);
        return word;
    }
    static constexpr mode decode(unsigned word) {
        mode m{};
        ((fields::set(m, word % fields::count), word /= fields::count), ...);
        return m;
    }
};

namespace detail {
template <class mode, class members, unsigned... words>
constexpr auto buildmembers(std::integer_sequence<unsigned, words...>) {
    return std::array{members::template member<mode::word::decode(words)>()...};
}
}  // namespace detail

// The table of a family, built at compile time: entry w is
// members::member<mode::word::decode(w)>(). A mode struct has a nested
// `word` (a modeword) and is usable as a template argument.
template <class mode, class members>
inline constexpr auto membertable =
    detail::buildmembers<mode, members>(std::make_integer_sequence<unsigned, mode::word::count>{});

// A table by mode word of entries made at run time, for entries whose maker
// is not constexpr (it reads other families' tables): entry w is
// make(mode::word::decode(w)).
template <class mode, class entry>
std::array<entry, mode::word::count> maketable(entry (*make)(const mode&)) {
    std::array<entry, mode::word::count> table{};
    for (unsigned word = 0; word < mode::word::count; ++word) table[word] = make(mode::word::decode(word));
    return table;
}

// The member for a mode, from its family's table.
template <class mode, class members>
inline auto choosemember(const mode& m) {
    return membertable<mode, members>[mode::word::encode(m)];
}

}  // namespace rastel
