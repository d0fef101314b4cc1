// An open-addressing table from names compared without regard to case (the
// folded names) to the numbers of the entries that hold them. The entries
// stay with the caller, who says whether a number's name is the one sought;
// the table keeps only numbers and hashes, so that building it costs no
// allocation per name and a large document indexes in linear time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvel {

// Upper-casing as UpperCaseUnit does it, with ASCII, the usual case, done
// here without a call per unit.
char16_t FoldUnit(char16_t unit);

class FoldedNameTable {
  public:
    // The hash of a folded name; names equal without regard to case hash
    // alike. `seed` tells apart names of different owners in one table.
    static uint64_t Hash(std::u16string_view name, uint64_t seed = 0) {
        uint64_t h = start(seed);
        for (char16_t c : name)
            h = step(h, c);
        return finish(h);
    }
    // Adds `number` under `hash`. A number may be added more than once.
    void Insert(uint32_t number, uint64_t hash);

    // A number added under `hash` for which `matches` is true; the caller
    // keeps at most one such number alive.
    template <typename Matches> std::optional<uint32_t> Find(uint64_t hash, Matches matches) const {
        std::optional<uint32_t> found;
        ForEach(hash, [&](uint32_t number) {
            if (!matches(number))
                return true;
            found = number;
            return false;
        });
        return found;
    }

    // Calls `visit` with each number added under a hash that agrees with
    // `hash` (also some of other names: the caller compares) until it
    // returns false.
    template <typename Visit> void ForEach(uint64_t hash, Visit visit) const {
        if (Slots.empty())
            return;
        const size_t mask = Slots.size() - 1;
        const auto tag = static_cast<uint32_t>(hash);
        for (size_t i = tag & mask; Slots[i]; i = (i + 1) & mask)
            if (slotTag(Slots[i]) == tag && !visit(slotNumber(Slots[i])))
                return;
    }

    // Removes each number under a hash that agrees with `hash` for which
    // `erase` is true, `erase` seeing each such number once. Removing what
    // is no longer wanted keeps later searches from walking over it.
    template <typename Erase> void EraseIf(uint64_t hash, Erase erase) {
        if (Slots.empty())
            return;
        const size_t mask = Slots.size() - 1;
        const auto tag = static_cast<uint32_t>(hash);
        size_t i = tag & mask;
        while (Slots[i]) {
            if (slotTag(Slots[i]) == tag && erase(slotNumber(Slots[i]))) {
                removeAt(i); // a later slot may have moved into i
                continue;
            }
            i = (i + 1) & mask;
        }
    }

    bool Empty() const { return Count == 0; }

  private:
    static uint64_t start(uint64_t seed) {
        return 1469598103934665603ull ^ (seed * 0x9E3779B97F4A7C15ull);
    }
    static uint64_t step(uint64_t h, char16_t c) { return (h ^ FoldUnit(c)) * 1099511628211ull; }
    static uint64_t finish(uint64_t h) { return h ^ (h >> 29); }

    // A slot holds the low 32 bits of the hash above the number + 1, 0 being
    // empty: probing compares names only where the hashes agree, and growing
    // needs no hashing again.
    static uint32_t slotNumber(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
    static uint32_t slotTag(uint64_t slot) { return static_cast<uint32_t>(slot >> 32); }
    void place(uint64_t slot);
    void removeAt(size_t i);

    std::vector<uint64_t> Slots;
    size_t Count = 0;
};

} // namespace tarvel
