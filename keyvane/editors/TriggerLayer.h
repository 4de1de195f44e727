#pragma once
// One trigger layer as the keyboard sends and takes it (codes 12 and 13) and
// as a *.TLCfg file holds it: five lists of records one after the other.
// Record i of a list is row i + 1 of its grid. Multi-byte fields are
// little-endian. Enable bits and counts share a byte in every list but the
// Fn keys: bit 0 enable, bits 1-7 the number.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kTriggerLayerSize = 2832;
inline constexpr int kTriggerLayerCount = 8;
using TriggerLayerBytes = std::array<std::uint8_t, kTriggerLayerSize>;

namespace trigger {

// The five lists in the order of their sub-tabs.
enum List { FnKeys, Combos, Repeats, TwoInOnes, Holds, ListCount };

struct ListLayout {
    std::size_t offset;
    std::size_t recordSize;
    int records;
};

inline constexpr ListLayout kLists[ListCount] = {
    {0, 14, 8},      // Fn keys
    {112, 14, 48},   // combinations
    {784, 6, 64},    // repeat clicks
    {1168, 16, 64},  // two-in-one keys
    {2192, 10, 64},  // press-and-hold keys
};

constexpr std::size_t Record(List list, int index) {
    return kLists[list].offset + kLists[list].recordSize * static_cast<std::size_t>(index);
}

static_assert(Record(FnKeys, 8) == kLists[Combos].offset);
static_assert(Record(Combos, 48) == kLists[Repeats].offset);
static_assert(Record(Repeats, 64) == kLists[TwoInOnes].offset);
static_assert(Record(TwoInOnes, 64) == kLists[Holds].offset);
static_assert(Record(Holds, 64) == kTriggerLayerSize);

// Fields within a record.
namespace fn {
inline constexpr std::size_t kKey = 0;        // KeyNumber of the Fn key
inline constexpr std::size_t kEnable = 1;     // 0 off, else on
inline constexpr std::size_t kFunctions = 2;  // three KeyFunctions
}  // namespace fn
namespace combo {
inline constexpr std::size_t kEnableCount = 0;  // bits 1-7: number of trigger keys
inline constexpr std::size_t kFnKey = 1;
inline constexpr std::size_t kTriggerKeys = 2;  // four KeyNumbers
inline constexpr std::size_t kFunctions = 6;    // two KeyFunctions
}  // namespace combo
namespace repeat {
inline constexpr std::size_t kKey = 0;
inline constexpr std::size_t kEnableCount = 1;  // bits 1-7: clicks
inline constexpr std::size_t kFunction = 2;
}  // namespace repeat
namespace twoinone {
inline constexpr std::size_t kKey = 0;
inline constexpr std::size_t kEnable = 1;     // bits 1-7 unused, kept
inline constexpr std::size_t kTime = 2;       // uint16, milliseconds
inline constexpr std::size_t kFunctions = 4;  // three KeyFunctions
}  // namespace twoinone
namespace hold {
inline constexpr std::size_t kKey = 0;
inline constexpr std::size_t kEnableValue = 1;  // bits 1-7: value
inline constexpr std::size_t kFunctions = 2;    // two KeyFunctions
}  // namespace hold

}  // namespace trigger
