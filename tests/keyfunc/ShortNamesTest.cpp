// The built-in short usage names that key icons print.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "KeyFunctionLabel.h"

namespace {

using keyfunc::ConsumerKeyShortName;
using keyfunc::KeyboardKeyShortName;

// Each run of named usages is probed at its first and last value and just past its end. Usages
// 0x00 to 0x03 give an empty name rather than ERR!, so the tally below counts them as named.
TEST(ShortNamesTest, KeyboardNamesAtTheEdgesOfEachRun) {
    const struct {
        std::uint8_t usage;
        const char* name;
    } cases[] = {
        {0x00, ""},        {0x03, ""},       {0x04, "A"},      {0x1D, "Z"},       {0x1E, "1  !"},
        {0x26, "9  ("},    {0x27, ")  0"},   {0x28, "Enter"},  {0x2A, "BKSP"},    {0x31, "\\  |"},
        {0x32, "Europ1"},  {0x34, "'  \""},  {0x37, ">  ."},   {0x39, "CAPS"},    {0x3A, "F1"},
        {0x45, "F12"},     {0x48, "PB"},     {0x52, "Up"},     {0x53, "Num"},     {0x58, "Enter"},
        {0x59, "1"},       {0x61, "9"},      {0x62, "0"},      {0x63, "."},       {0x67, "Pad ="},
        {0x68, "F13"},     {0x73, "F24"},    {0x74, "Execut"}, {0x7F, "mute"},    {0x86, "Equal"},
        {0x87, "inte1"},   {0x8F, "inte9"},  {0x90, "Lang1"},  {0x98, "Lang9"},   {0x99, "AlteErs"},
        {0xA4, "ExSel"},   {0xA5, "ERR!"},   {0xAF, "ERR!"},   {0xB0, "Pad00"},   {0xB5, "C.Sunit"},
        {0xBB, "PadBKSP"}, {0xBC, "Pad A"},  {0xC1, "Pad F"},  {0xC2, "PadXor"},  {0xC8, "Pad &&"},
        {0xCA, "Pad ||"},  {0xD4, "Pad Ms"}, {0xD5, "Pad MM"}, {0xD7, "Pad +/-"}, {0xD9, "Pad C.E"},
        {0xDD, "Pad Hex"}, {0xDE, "ERR!"},   {0xDF, "ERR!"},   {0xE0, "L_Ctrl"},  {0xE3, "L_Win"},
        {0xE7, "R_Win"},   {0xE8, "ERR!"},   {0xFF, "ERR!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyboardKeyShortName(c.usage), c.name) << "usage " << int(c.usage);
    }
    int named = 0;
    for (int usage = 0; usage < 256; ++usage) {
        // Counts the byte values whose name is not ERR!: 0x00-0xA4 is 165 values, 0xB0-0xDD is 46
        // and 0xE0-0xE7 is 8, which makes 219. A name added or lost anywhere changes the sum.
        named += KeyboardKeyShortName(static_cast<std::uint8_t>(usage)) != "ERR!";
    }
    EXPECT_EQ(named, 219);  // 0x00-0xA4, 0xB0-0xDD, 0xE0-0xE7
}

// Consumer usages are matched on all sixteen bits. 0x1B0 and 0xB0B0 share their low byte with
// 0x0B0, which is Play, yet they give MK..., as do unnamed neighbours such as 0x0B2 and 0x0CD.
TEST(ShortNamesTest, ConsumerNamesAndTheirNeighbours) {
    const struct {
        std::uint16_t usage;
        const char* name;
    } cases[] = {
        {0x0B0, "Play"},  {0x0B1, "Pause"}, {0x0B2, "MK..."}, {0x0B3, "forw"},   {0x0B4, "Rewind"},
        {0x0B5, "Next"},  {0x0B6, "Prev"},  {0x0B7, "stop"},  {0x0E2, "Mute"},   {0x0E9, "Vol +"},
        {0x0EA, "Vol -"}, {0x192, "Calc"},  {0x194, "MyPc"},  {0x221, "Find"},   {0x223, "Home"},
        {0x224, "Back"},  {0x225, "Forw"},  {0x226, "STOP"},  {0x227, "Refre"},  {0x22A, "Label"},
        {0x000, "MK..."}, {0x0CD, "MK..."}, {0x1B0, "MK..."}, {0xB0B0, "MK..."}, {0xFFFF, "MK..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConsumerKeyShortName(c.usage), c.name) << "usage " << c.usage;
    }
}

}  // namespace
