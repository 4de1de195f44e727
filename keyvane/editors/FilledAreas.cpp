/*
 * Keeps the configuration areas as half-open address ranges, each flagged filled or not, in a
 * vector sorted by start with no two overlapping. Add finds the insertion point by binary search
 * and refuses any overlap. AreasIn finds the run of areas sharing a byte with a range, and Fill,
 * Emptied, Edited and Filled set or test the flags over that run. Edited changes nothing while a
 * Showing object keeps showing_ above zero.
 */
#include "FilledAreas.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Ranges are compared as integers, because the language leaves relational order unspecified
// between pointers into unrelated objects.
std::uintptr_t Address(const std::uint8_t* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

}  // namespace

void FilledAreas::Add(const std::uint8_t* Begin, std::size_t Size) {
    const Entry area{Address(Begin), Address(Begin) + Size, false};
    const auto at =
        std::lower_bound(areas_.begin(), areas_.end(), area,
                         [](const Entry& a, const Entry& b) { return a.Begin < b.Begin; });
    // Overlap means the next area starts before the new end, or the one before ends after the new
    // start. With [10, 20) held, [15, 25) throws, while [20, 30) is accepted because ends are
    // exclusive.
    if ((at != areas_.end() && at->Begin < area.End) ||
        (at != areas_.begin() && std::prev(at)->End > area.Begin)) {
        throw std::logic_error("configuration areas overlap");
    }
    areas_.insert(at, area);
}

FilledAreas::Run FilledAreas::AreasIn(const std::uint8_t* Begin, std::size_t Size) const {
    const std::uintptr_t begin = Address(Begin);
    const std::uintptr_t end = begin + Size;
    // The first area that ends after the range begins; areas are ordered
    // and apart, so their ends are ordered too.
    const auto first = std::upper_bound(areas_.begin(), areas_.end(), begin,
                                        [](std::uintptr_t b, const Entry& a) { return b < a.End; });
    auto last = first;
    while (last != areas_.end() && last->Begin < end) {
        ++last;
    }
    return {static_cast<std::size_t>(first - areas_.begin()),
            static_cast<std::size_t>(last - areas_.begin())};
}

void FilledAreas::Fill(const std::uint8_t* Begin, std::size_t Size) {
    const Run run = AreasIn(Begin, Size);
    for (std::size_t i = run.First; i < run.Last; ++i) {
        areas_[i].Filled = true;
    }
}

void FilledAreas::Emptied(const std::uint8_t* Begin, std::size_t Size) {
    const Run run = AreasIn(Begin, Size);
    for (std::size_t i = run.First; i < run.Last; ++i) {
        areas_[i].Filled = false;
    }
}

void FilledAreas::Edited(const std::uint8_t* Begin, std::size_t Size) {
    if (showing_ == 0) {
        Fill(Begin, Size);
    }
}

bool FilledAreas::Filled(const std::uint8_t* Begin, std::size_t Size) const {
    const Run run = AreasIn(Begin, Size);
    if (run.First == run.Last) {
        return false;
    }
    for (std::size_t i = run.First; i < run.Last; ++i) {
        if (!areas_[i].Filled) {
            return false;
        }
    }
    return true;
}
