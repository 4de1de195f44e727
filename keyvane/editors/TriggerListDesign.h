#pragma once
// How the five trigger lists show their records: one grid each, one column
// per field, and what a click on each column does. Sizes are at 96 pixels
// per inch.

#include <cstdint>

#include "TriggerLayer.h"

namespace trigger {

enum class Column : std::uint8_t {
    Index,     // the record's number; a header
    Enable,    // "ON"/"OFF"
    Key,       // a KeyNumber, set from the key picture
    Count,     // bits 1-7 of the enable byte, from the number picker
    Time,      // uint16 milliseconds, from the time picker
    Function,  // a KeyFunction, from the key-function picker
};

struct ColumnDesign {
    Column kind;
    std::uint8_t offset;  // byte within the record
    int width;
    const char* caption;  // null: text captionId of the language file
    int captionId;
};

struct ListDesign {
    int columns;
    ColumnDesign column[10];
    int rowHeight;
    int headerHeight;
    // The Fn keys keep their enable switch in a byte of its own.
    bool enableIsByte;
    // Whether a refresh also forgets the last function cell.
    bool refreshForgetsFunctionCell;
    // The number picker of the Count column: its grid and range.
    int pickerColumns, pickerRows, first, last;
};

inline constexpr int kTimeMin = 10;
inline constexpr int kTimeMax = 1000;

// Fn keys, combinations, repeat clicks, two-in-one keys, press-and-hold keys.
// clang-format off
inline constexpr ListDesign kListDesigns[ListCount] = {
    {6, {{Column::Index, 0, 80, "Index", 0},
         {Column::Enable, fn::kEnable, 80, "Enable", 0},
         {Column::Key, fn::kKey, 80, "FnKeyID", 0},
         {Column::Function, fn::kFunctions, 338, nullptr, 40},
         {Column::Function, fn::kFunctions + 4, 338, nullptr, 48},
         {Column::Function, fn::kFunctions + 8, 339, nullptr, 49}},
     27, 30, true, false, 0, 0, 0, 0},
    {10, {{Column::Index, 0, 70, "Index", 0},
          {Column::Enable, combo::kEnableCount, 70, "Enable", 0},
          {Column::Key, combo::kFnKey, 70, "FnKeyID", 0},
          {Column::Count, combo::kEnableCount, 70, "TKeyNum", 0},
          {Column::Key, combo::kTriggerKeys, 70, "TKeyID0", 0},
          {Column::Key, combo::kTriggerKeys + 1, 70, "TKeyID1", 0},
          {Column::Key, combo::kTriggerKeys + 2, 70, "TKeyID2", 0},
          {Column::Key, combo::kTriggerKeys + 3, 70, "TKeyID3", 0},
          {Column::Function, combo::kFunctions, 347, nullptr, 40},
          {Column::Function, combo::kFunctions + 4, 348, nullptr, 41}},
     22, 22, false, false, 4, 1, 1, 4},
    {5, {{Column::Index, 0, 80, "Index", 0},
         {Column::Enable, repeat::kEnableCount, 100, "Enable", 0},
         {Column::Key, repeat::kKey, 100, "KeyID", 0},
         {Column::Count, repeat::kEnableCount, 100, nullptr, 42},
         {Column::Function, repeat::kFunction, 873, nullptr, 43}},
     22, 22, false, true, 13, 10, 0, 127},
    {7, {{Column::Index, 0, 70, "Index", 0},
         {Column::Enable, twoinone::kEnable, 70, "Enable", 0},
         {Column::Key, twoinone::kKey, 70, "KeyID", 0},
         {Column::Time, twoinone::kTime, 70, nullptr, 44},
         {Column::Function, twoinone::kFunctions, 325, nullptr, 45},
         {Column::Function, twoinone::kFunctions + 4, 325, nullptr, 46},
         {Column::Function, twoinone::kFunctions + 8, 325, nullptr, 47}},
     22, 22, false, true, 0, 0, 0, 0},
    {6, {{Column::Index, 0, 80, "Index", 0},
         {Column::Enable, hold::kEnableValue, 80, "Enable", 0},
         {Column::Key, hold::kKey, 80, "KeyID", 0},
         {Column::Count, hold::kEnableValue, 80, nullptr, 42},
         {Column::Function, hold::kFunctions, 467, nullptr, 40},
         {Column::Function, hold::kFunctions + 4, 468, nullptr, 41}},
     22, 22, false, true, 13, 10, 0, 127},
};
// clang-format on

// Colours of every trigger grid (0xBBGGRR).
inline constexpr std::int32_t kHeaderFill = 0xFFDAB5;
inline constexpr std::int32_t kHeaderText = 0x000000;
inline constexpr std::int32_t kNormalFill = 0xFFBB77;
inline constexpr std::int32_t kNormalText = 0xFFFFFF;
inline constexpr std::int32_t kSelectedFill = 0x4080FF;
inline constexpr std::int32_t kSelectedText = 0xFFFFFF;
inline constexpr std::int32_t kFrame = 0x977326;
inline constexpr int kFontSize = 8;

}  // namespace trigger
