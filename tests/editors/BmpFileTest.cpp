// Reading the top-left corner of BMP files of the kinds users save, and
// refusing what is no bitmap, what is not read here and what is cut short.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BmpFile.h"
#include "RunFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first. Only the low 16 bits of v are stored.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Low half first, so 0x12345678 lands as the bytes 78 56 34 12.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A bitmap of the given kind whose pixel (x, y), counted from the top left,
// is `pixel(x, y)`: a colour 0xBBGGRR for direct depths, a palette index for
// indexed ones.
struct BmpSpec {
    // The defaults describe an uncompressed 3x2 24-bit bitmap with a 40-byte info header.
    int width = 3;
    int height = 2;
    int depth = 24;
    // A size of 12 selects the core header with its 16-bit fields; larger sizes use the 32-bit
    // layout.
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    // Masks always start at byte 54. That is right after a 40-byte header, or inside the mask
    // fields of a larger header at the same offset.
    std::vector<std::uint32_t> masks{};   // written after a 40-byte header or inside a larger one
    std::vector<std::int32_t> palette{};  // 0xBBGGRR
    // Stored as a negative height. The core header has no such field and ignores this flag.
    bool topDown = false;
};

// Lays out the 14-byte file header, the info header, any masks that follow a 40-byte header, the
// colour table and then the rows. Each row is padded to four bytes: width 5 at 24 bits gives (120
// + 31) / 32 * 4 = 16 bytes, 15 of pixels and 1 of padding.
Bytes MakeBmp(const BmpSpec& s, const std::function<std::uint32_t(int, int)>& pixel) {
    const bool core = s.headerSize == 12;
    const std::size_t masksAfter = s.headerSize == 40 ? 4 * s.masks.size() : 0;
    // Core tables hold three bytes per colour; the others hold four, with the fourth left zero.
    const std::size_t entry = core ? 3 : 4;
    const std::size_t tableAt = 14 + s.headerSize + masksAfter;
    const std::size_t pixelsAt = tableAt + entry * s.palette.size();
    const std::size_t stride = (static_cast<std::size_t>(s.width) * s.depth + 31) / 32 * 4;
    // The buffer starts zero-filled, so packed indices can be ORed in and the padding stays zero.
    Bytes b(pixelsAt + stride * static_cast<std::size_t>(s.height));
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, s.headerSize);
    if (core) {
        Put16(b, 18, static_cast<std::uint32_t>(s.width));
        Put16(b, 20, static_cast<std::uint32_t>(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, static_cast<std::uint32_t>(s.depth));
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(s.width));
        Put32(b, 22, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<std::uint32_t>(s.depth));
        Put32(b, 30, s.compression);
        // The number of colours used is the palette's length, so it is 0 for direct depths.
        Put32(b, 46, static_cast<std::uint32_t>(s.palette.size()));
        for (std::size_t i = 0; i < s.masks.size(); ++i) {
            Put32(b, 54 + 4 * i, s.masks[i]);
        }
    }
    // Entries are stored blue, green, red: c >> 16 takes the blue byte of 0xBBGGRR.
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        const std::int32_t c = s.palette[i];
        b[tableAt + entry * i] = static_cast<std::uint8_t>(c >> 16);
        b[tableAt + entry * i + 1] = static_cast<std::uint8_t>(c >> 8);
        b[tableAt + entry * i + 2] = static_cast<std::uint8_t>(c);
    }
    for (int y = 0; y < s.height; ++y) {
        // Bottom-up files store the top row y = 0 last, at height - 1 - y.
        const std::size_t row =
            pixelsAt + stride * static_cast<std::size_t>(s.topDown ? y : s.height - 1 - y);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = pixel(x, y);
            const auto ux = static_cast<std::size_t>(x);
            switch (s.depth) {
                case 1:
                case 4:
                // The first pixel takes the highest bits. At depth 4, x = 3 gives bit 12, which is
                // byte 1, shift 8 - 4 - 4 = 0, the low nibble. At depth 1, x = 0 gives shift 7.
                case 8: {
                    const std::size_t bit = ux * static_cast<std::size_t>(s.depth);
                    const int shift = 8 - s.depth - static_cast<int>(bit % 8);
                    b[row + bit / 8] = static_cast<std::uint8_t>(b[row + bit / 8] | (v << shift));
                    break;
                }
                case 16:
                    Put16(b, row + 2 * ux, v);
                    break;
                case 24:
                    b[row + 3 * ux] = static_cast<std::uint8_t>(v >> 16);
                    b[row + 3 * ux + 1] = static_cast<std::uint8_t>(v >> 8);
                    b[row + 3 * ux + 2] = static_cast<std::uint8_t>(v);
                    break;
                // The value is stored as given, so without masks the reader sees 0xXXRRGGBB; this
                // is why those cases pass Xrgb. Depths not listed in the switch get no pixel
                // bytes.
                case 32:
                    Put32(b, row + 4 * ux, v);
                    break;
            }
        }
    }
    return b;
}

// Distinct colours by position, as 0xBBGGRR.
std::int32_t ColourAt(int x, int y) {
    // Red is 10+40x, green 20+50y and blue 200-30x, all within a byte for the sizes used here. For
    // example, (1, 2) gives red 50, green 120, blue 170, which is 0xAA7832.
    return (10 + 40 * x) | ((20 + 50 * y) << 8) | ((200 - 30 * x) << 16);
}
// The same as 0xRRGGBB, the order of 32-bit pixels without masks.
std::uint32_t Xrgb(int x, int y) {
    // Swaps red and blue, so (1, 2) becomes 0x3278AA.
    const auto c = static_cast<std::uint32_t>(ColourAt(x, y));
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Checks the result and returns the colours whether or not the decode succeeded.
std::vector<std::int32_t> Read(const Bytes& bytes, int maxW, int maxH, BmpResult expected) {
    BmpPixels pixels;
    EXPECT_EQ(DecodeBmp(bytes, maxW, maxH, pixels), expected);
    return pixels.Colours;
}

// Row by row from the top, left to right, in 0xBBGGRR; this is the order the decoded colours are
// compared in.
std::vector<std::int32_t> Expected(int w, int h, const std::function<std::int32_t(int, int)>& at) {
    std::vector<std::int32_t> colours;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            colours.push_back(at(x, y));
        }
    }
    return colours;
}

TEST(BmpFile, ReadsEveryKindUsersSave) {
    const std::vector<std::int32_t> palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                               0x123456, 0xFFFFFF, 0x808080, 0x00FFFF};
    // Each row shifts the index by 3, so (4, 2) gives 10 % 8 = 2, and every index 0 to 7 appears.
    auto index = [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 8); };
    auto fromPalette = [&](int x, int y) { return palette[index(x, y)]; };
    auto twoColours = [&](int x, int y) { return palette[index(x, y) % 2]; };
    struct Case {
        const char* name;
        BmpSpec spec;
        std::function<std::uint32_t(int, int)> pixel;
        std::function<std::int32_t(int, int)> expected;
    };
    // The 16-bit cases scale channels to eight bits as value * 255 / max. In 5-5-5, red x of 31
    // becomes x * 255 / 31 and blue 31 becomes 255. In 5-6-5, green x + 60 of 63 gives 250 at x =
    // 2. The v5 case places red in the top byte, hence Xrgb << 8.
    const Case cases[] = {
        {"24-bit bottom-up",
         {.width = 5, .height = 3},
         [](int x, int y) { return static_cast<std::uint32_t>(ColourAt(x, y)); },
         ColourAt},
        {"24-bit top-down",
         {.width = 5, .height = 3, .topDown = true},
         [](int x, int y) { return static_cast<std::uint32_t>(ColourAt(x, y)); },
         ColourAt},
        {"32-bit", {.width = 4, .height = 3, .depth = 32}, Xrgb, ColourAt},
        {"32-bit masks in a v5 header",
         {.width = 4,
          .height = 3,
          .depth = 32,
          .headerSize = 124,
          .compression = 3,
          .masks = {0xFF000000, 0x00FF0000, 0x0000FF00}},
         [](int x, int y) { return Xrgb(x, y) << 8; },
         ColourAt},
        {"16-bit 5-5-5",
         {.width = 3, .height = 2, .depth = 16},
         [](int x, int y) { return static_cast<std::uint32_t>((x << 10) | (y << 5) | 31); },
         [](int x, int y) { return (x * 255 / 31) | ((y * 255 / 31) << 8) | (255 << 16); }},
        {"16-bit 5-6-5 masks after the header",
         {.width = 3,
          .height = 2,
          .depth = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F}},
         [](int x, int y) { return static_cast<std::uint32_t>((31 << 11) | ((x + 60) << 5) | y); },
         [](int x, int y) { return 255 | (((x + 60) * 255 / 63) << 8) | ((y * 255 / 31) << 16); }},
        {"8-bit palette",
         {.width = 5, .height = 3, .depth = 8, .palette = palette},
         index,
         fromPalette},
        {"4-bit palette",
         {.width = 5, .height = 3, .depth = 4, .palette = palette},
         index,
         fromPalette},
        {"1-bit palette",
         {.width = 9, .height = 2, .depth = 1, .palette = {palette[0], palette[1]}},
         [&](int x, int y) { return index(x, y) % 2; },
         twoColours},
        {"core header",
         {.width = 3, .height = 2, .headerSize = 12},
         [](int x, int y) { return static_cast<std::uint32_t>(ColourAt(x, y)); },
         ColourAt},
        {"core header 8-bit",
         {.width = 3, .height = 2, .depth = 8, .headerSize = 12, .palette = palette},
         index,
         fromPalette},
    };
    // The 22x6 limit is larger than every case, so the whole image comes back. Asking for 2x1
    // returns only the top row's first two pixels, which a bottom-up file stores last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeBmp(c.spec, c.pixel);
        EXPECT_EQ(Read(bytes, 22, 6, BmpResult::Ok),
                  Expected(c.spec.width, c.spec.height, c.expected));
        // Only the corner asked for is taken.
        EXPECT_EQ(Read(bytes, 2, 1, BmpResult::Ok), Expected(2, 1, c.expected));
    }
}

TEST(BmpFile, RefusesWhatItCannotRead) {
    auto plain = [](int x, int y) { return static_cast<std::uint32_t>(ColourAt(x, y)); };
    // 54 bytes of headers, then four rows of 12 bytes, so 102 bytes in all with the pixels at 54.
    const Bytes good = MakeBmp({.width = 4, .height = 4}, plain);
    // Four 4-byte table entries at 54 to 69 put the pixels at 70.
    const Bytes indexed = MakeBmp({.width = 4, .height = 4, .depth = 8, .palette = {1, 2, 3, 4}},
                                  [](int x, int) { return static_cast<std::uint32_t>(x); });
    auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        BmpResult expected;
    };
    // The edited offsets: 10 is the pixel offset, 14 the header size, 18 the width, 22 the height,
    // 26 the planes, 28 the depth and 30 the compression. Compression 1 and 2 are run-length, 3 is
    // bitfield masks, and 4 and 5 are embedded JPEG and PNG. 0x80000000 is the lowest 32-bit
    // value, which has no positive counterpart. A "BM" signature turns a short file into Truncated
    // rather than NotBmp.
    const Case cases[] = {
        {"empty", {}, BmpResult::NotBmp},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, BmpResult::NotBmp},
        {"only the signature", {'B', 'M', 0, 0}, BmpResult::Truncated},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 30), BmpResult::Truncated},
        {"cut inside the pixels", Bytes(good.begin(), good.end() - 13), BmpResult::Truncated},
        {"pixels said to lie past the end", with([](Bytes& b) { Put32(b, 10, 0x7FFFFFF0); }),
         BmpResult::Truncated},
        {"an unknown header size", with([](Bytes& b) { Put32(b, 14, 20); }), BmpResult::NotBmp},
        {"no width", with([](Bytes& b) { Put32(b, 18, 0); }), BmpResult::NotBmp},
        {"a huge height", with([](Bytes& b) { Put32(b, 22, 0x7FFFFFFF); }), BmpResult::NotBmp},
        {"the lowest height", with([](Bytes& b) { Put32(b, 22, 0x80000000); }), BmpResult::NotBmp},
        {"two planes", with([](Bytes& b) { Put16(b, 26, 2); }), BmpResult::NotBmp},
        // Valid bitmaps of kinds that are not read, each named.
        {"RLE8", with([](Bytes& b) { Put32(b, 30, 1); }), BmpResult::RunLength},
        {"RLE4", with([](Bytes& b) { Put32(b, 30, 2); }), BmpResult::RunLength},
        {"a JPEG inside, no depth", with([](Bytes& b) {
             Put16(b, 28, 0);
             Put32(b, 30, 4);
         }),
         BmpResult::EmbeddedPicture},
        {"a PNG inside", with([](Bytes& b) { Put32(b, 30, 5); }), BmpResult::EmbeddedPicture},
        {"CMYK", with([](Bytes& b) { Put32(b, 30, 11); }), BmpResult::OtherCompression},
        {"2 bits per pixel", with([](Bytes& b) { Put16(b, 28, 2); }), BmpResult::UnsupportedDepth},
        {"64 bits per pixel", with([](Bytes& b) { Put16(b, 28, 64); }),
         BmpResult::UnsupportedDepth},
        {"masks on 24 bits", with([](Bytes& b) { Put32(b, 30, 3); }), BmpResult::UnsupportedMasks},
        {"masks on 8 bits", with([&](Bytes& b) {
             b = indexed;
             Put32(b, 30, 3);
         }),
         BmpResult::UnsupportedMasks},
        {"cut inside the colour table", Bytes(indexed.begin(), indexed.begin() + 54 + 10),
         BmpResult::Truncated},
    };
    // Width is set to 7 as a marker: any refusal must leave the output untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpPixels pixels;
        pixels.Width = 7;
        EXPECT_EQ(DecodeBmp(c.bytes, 22, 6, pixels), c.expected);
        EXPECT_EQ(pixels.Width, 7) << "changed although refused";
    }
    // Palette indices past a short table show black.
    const Bytes shortTable = MakeBmp({.width = 2, .height = 1, .depth = 8, .palette = {0xABCDEF}},
                                     [](int x, int) { return static_cast<std::uint32_t>(x * 9); });
    EXPECT_EQ(Read(shortTable, 22, 6, BmpResult::Ok), (std::vector<std::int32_t>{0xABCDEF, 0}));
}

TEST(BmpFile, ReadsRegularFilesOnly) {
    const RunFolder run("bmpfile");
    const std::filesystem::path& folder = run.Path();
    const Bytes bytes = MakeBmp({.width = 2, .height = 2}, [](int x, int y) {
        return static_cast<std::uint32_t>(ColourAt(x, y));
    });
    const std::filesystem::path file = folder / "two.bmp";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    BmpPixels pixels;
    EXPECT_EQ(ReadBmpFile(file.string(), 22, 6, pixels), BmpResult::Ok);
    EXPECT_EQ(pixels.Colours, Expected(2, 2, ColourAt));
    EXPECT_EQ(ReadBmpFile((folder / "missing.bmp").string(), 22, 6, pixels), BmpResult::CannotOpen);
    // A folder cannot be read as a bitmap and gives CannotOpen.
    EXPECT_EQ(ReadBmpFile(folder.string(), 22, 6, pixels), BmpResult::CannotOpen);
    // A FIFO would wait for a writer for ever.
    const std::filesystem::path fifo = folder / "fifo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadBmpFile(fifo.string(), 22, 6, pixels), BmpResult::CannotOpen);
    // Past the limit nothing is read: a sparse file of 300 MB costs no disk,
    // and one that were read would cost the memory.
    const std::filesystem::path huge = folder / "huge.bmp";
    std::filesystem::copy_file(file, huge);
    // The file is extended to one byte over the limit; it still starts with a valid bitmap, so the
    // refusal comes from the size alone.
    std::filesystem::resize_file(huge, kLargestBmpFile + 1);
    EXPECT_EQ(ReadBmpFile(huge.string(), 22, 6, pixels), BmpResult::TooLarge);
    // 300 << 20 bytes is 300 MB.
    std::filesystem::resize_file(huge, std::uintmax_t{300} << 20);
    EXPECT_EQ(ReadBmpFile(huge.string(), 22, 6, pixels), BmpResult::TooLarge);
    // The colours are still those of the first Ok read, since none of the refused reads after it
    // changed them.
    EXPECT_EQ(pixels.Colours, Expected(2, 2, ColourAt)) << "changed although refused";
}

}  // namespace
