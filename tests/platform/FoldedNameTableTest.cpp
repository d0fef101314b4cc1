#include "platform/FoldedNameTable.h"

#include "platform/CharUpper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tarvel {
namespace {

TEST(FoldedNameTable, NamesEqualWithoutRegardToCaseHashAlike) {
    EXPECT_EQ(FoldedNameTable::Hash(u"Software\\Grüße"), FoldedNameTable::Hash(u"SOFTWARE\\gRÜßE"))
        << "ß has no single upper-case unit: it stays";
    EXPECT_NE(FoldedNameTable::Hash(u"Name"), FoldedNameTable::Hash(u"Name", 1));
    EXPECT_EQ(FoldedNameTable::Hash(u"ǆ"), FoldedNameTable::Hash(u"Ǆ"));
}

// Lookups compare with SameTextIgnoringCase: the hash must fold every unit
// the way it does, or a name would be missed.
TEST(FoldedNameTable, FoldsEveryUnitAsTheCaseInsensitiveCompare) {
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        ASSERT_EQ(FoldUnit(c), UpperCaseUnit(c)) << unit;
    }
}

TEST(FoldedNameTable, ErasingTheFirstOfAHashKeepsTheNextFindable) {
    FoldedNameTable table;
    table.Insert(1, 5);
    table.Insert(2, 5); // in the slot after the first
    table.Insert(3, 6); // after both, away from its own slot
    table.EraseIf(5, [](uint32_t n) { return n == 1; });
    EXPECT_EQ(table.Find(5, [](uint32_t) { return true; }), 2u);
    EXPECT_EQ(table.Find(6, [](uint32_t) { return true; }), 3u);
    EXPECT_FALSE(table.Find(5, [](uint32_t n) { return n == 1; }));
}

// Few distinct hashes, so that runs of the table overlap and wrap round its
// end; every number must stay findable under its hash as others are erased.
TEST(FoldedNameTable, ErasingKeepsEveryOtherNumberFindable) {
    FoldedNameTable table;
    std::multimap<uint64_t, uint32_t> model;
    std::set<uint32_t> erased;
    uint32_t x = 7;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    for (uint32_t n = 0; n < 3000; ++n) {
        // Hashes near the table's end as often as not, the rest crowding its start.
        const uint64_t hash = (next() >> 8) % 1500 + ((n & 1) ? 0xFFFFFFF0u : 0u);
        table.Insert(n, hash);
        model.emplace(hash, n);
        if (n % 3 != 2)
            continue;
        const uint64_t victim = (next() >> 8) % 1500 + ((next() >> 16 & 1) ? 0xFFFFFFF0u : 0u);
        const uint32_t parity = next() >> 16 & 1;
        table.EraseIf(victim, [&](uint32_t m) {
            if (m % 2 != parity)
                return false;
            erased.insert(m);
            return true;
        });
    }
    ASSERT_GT(erased.size(), 300u);
    ASSERT_LT(erased.size(), 2700u);
    for (const auto& [hash, n] : model) {
        std::optional<uint32_t> found = table.Find(hash, [&](uint32_t m) { return m == n; });
        EXPECT_EQ(found.has_value(), !erased.contains(n)) << n;
    }
}

} // namespace
} // namespace tarvel
