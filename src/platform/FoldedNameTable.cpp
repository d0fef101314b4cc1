#include "platform/FoldedNameTable.h"

#include "platform/CharUpper.h"

namespace tarvel {

char16_t FoldUnit(char16_t unit) {
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
    return UpperCaseUnit(unit);
}

void FoldedNameTable::place(uint64_t slot) {
    const size_t mask = Slots.size() - 1;
    size_t i = slotTag(slot) & mask;
    while (Slots[i])
        i = (i + 1) & mask;
    Slots[i] = slot;
}

// Empties slot i and moves later slots of its run back where their probe
// allows, so that no search stops early at the hole.
void FoldedNameTable::removeAt(size_t i) {
    const size_t mask = Slots.size() - 1;
    size_t hole = i;
    for (size_t k = (hole + 1) & mask; Slots[k]; k = (k + 1) & mask) {
        const size_t home = slotTag(Slots[k]) & mask;
        // The slot may fill the hole unless its home lies after the hole,
        // up to k, going round the table.
        if (((k - home) & mask) >= ((k - hole) & mask)) {
            Slots[hole] = Slots[k];
            hole = k;
        }
    }
    Slots[hole] = 0;
    --Count;
}

void FoldedNameTable::Insert(uint32_t number, uint64_t hash) {
    // The load stays under one half.
    if ((Count + 1) * 2 > Slots.size()) {
        std::vector<uint64_t> old = std::move(Slots);
        Slots.assign(old.empty() ? 16 : old.size() * 2, 0);
        for (uint64_t slot : old)
            if (slot)
                place(slot);
    }
    place((static_cast<uint64_t>(static_cast<uint32_t>(hash)) << 32) | (uint64_t{number} + 1));
    ++Count;
}

} // namespace tarvel
