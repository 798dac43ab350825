#pragma once

#include <array>
#include <cstddef>

// An enum whose values index tables ends with the enumerator Count, which is no value of
// its own but their number. A table made with TableOf() for that enum compiles only with
// one row for each value, so a value added to the enum and left out of a table, or a
// table left short, stops the build.
template <typename Enum>
inline constexpr std::size_t CountOf = static_cast<std::size_t>(Enum::Count);

template <typename Enum, typename Row>
using EnumTable = std::array<Row, CountOf<Enum>>;

template <typename Enum>
constexpr std::size_t IndexOf(Enum value) {
    return static_cast<std::size_t>(value);
}

// The rows in the order of the enum's values.
template <typename Enum, typename Row, std::size_t N>
constexpr EnumTable<Enum, Row> TableOf(const Row (&rows)[N]) {
    static_assert(N == CountOf<Enum>, "a table indexed by an enum has one row for each of its values");
    return std::to_array(rows);
}

// Every value of the enum, in order: for the loops over a table's rows.
template <typename Enum>
constexpr EnumTable<Enum, Enum> ValuesOf() {
    EnumTable<Enum, Enum> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Enum>(i);
    return values;
}

// Whether row i of a table whose rows name their value in `Id` is the row of value i.
template <typename Row, std::size_t N>
constexpr bool InEnumOrder(const std::array<Row, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (IndexOf(rows[i].Id) != i) return false;
    return true;
}
