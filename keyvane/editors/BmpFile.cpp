/*
 * Decodes a bitmap held in memory, uncompressed or with bit fields, into 0xBBGGRR colours, top row
 * first, cropped to a largest width and height. ReadBmpFile opens only a regular file, refuses one
 * above kLargestBmpFile, reads it whole and hands the bytes to DecodeBmp. DecodeBmp checks the
 * signature, header, compression, depth, masks, palette and the extent of the pixel bytes, in that
 * order, before it reads a pixel, and it sets out only on Ok.
 */
#include "BmpFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>

#include "RegularFile.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Larger headers than the latest known one (124 bytes) are no bitmap's.
constexpr std::uint32_t kLargestHeader = 1024;
// Wider or taller than any picture a user would pick; keeps the sums below
// far from overflowing.
constexpr std::int64_t kLargestSide = 1 << 24;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// Little-endian 16- and 32-bit fields, read from b[at] onward with no bounds check of their own.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// One channel of a pixel under a bit-field mask, widened or narrowed to
// eight bits.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Shift is the mask's lowest set bit and Bits its count of set bits: 0x03E0 gives Shift 5 and
    // Bits 5. A zero mask leaves both at 0, so that channel reads 0.
    explicit Channel(std::uint32_t mask) : Mask(mask) {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            Bits = std::popcount(mask);
        }
    }
    int Of(std::uint32_t pixel) const {
        if (Bits == 0) {
            return 0;
        }
        const std::uint32_t value = (pixel & Mask) >> Shift;
        // A channel of eight bits or more keeps its top eight: a 10-bit value of 1023 shifted
        // right by 2 gives 255.
        if (Bits >= 8) {
            return static_cast<int>(value >> (Bits - 8)) & 0xFF;
        }
        // A narrower channel is scaled to the full range: a 5-bit 31 gives 31 * 255 / 31 = 255,
        // and 16 gives 131.
        return static_cast<int>(value * 255 / ((1u << Bits) - 1)) & 0xFF;
    }
};

// Red goes in the low byte and blue in the high byte.
std::int32_t Bgr(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

}  // namespace

BmpResult DecodeBmp(std::span<const std::uint8_t> bytes, int MaxWidth, int MaxHeight,
                    BmpPixels& out) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return BmpResult::NotBmp;
    }
    // The 14-byte file header plus the 4-byte header size are the least needed before headerSize
    // can be read.
    if (bytes.size() < kFileHeaderSize + 4) {
        return BmpResult::Truncated;
    }
    // Offset of the pixel bytes from the start of the file.
    const std::uint32_t pixelsAt = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
    // Only the 12-byte core header is taken, or a header of 40 bytes up to kLargestHeader.
    if ((headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) ||
        headerSize > kLargestHeader) {
        return BmpResult::NotBmp;
    }
    if (bytes.size() < kFileHeaderSize + headerSize) {
        return BmpResult::Truncated;
    }
    const std::size_t h = kFileHeaderSize;
    const bool core = headerSize == kCoreHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t depth = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    if (core) {
        // The core header has unsigned 16-bit sides and neither a compression nor a colour count,
        // so those keep kRgb and 0.
        width = U16(bytes, h + 4);
        height = U16(bytes, h + 6);
        planes = U16(bytes, h + 8);
        depth = U16(bytes, h + 10);
    } else {
        // Later headers have signed 32-bit sides; a negative height marks rows stored top row
        // first.
        width = static_cast<std::int32_t>(U32(bytes, h + 4));
        height = static_cast<std::int32_t>(U32(bytes, h + 8));
        planes = U16(bytes, h + 12);
        depth = U16(bytes, h + 14);
        compression = U32(bytes, h + 16);
        coloursUsed = U32(bytes, h + 32);
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    // A zero or negative width fails here, as does a side above 2^24 or a plane count other than
    // 1.
    if (planes != 1 || width <= 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        return BmpResult::NotBmp;
    }
    // The compression first: an embedded picture states no depth of its own.
    if (compression == kRle8 || compression == kRle4) {
        return BmpResult::RunLength;
    }
    if (compression == kJpeg || compression == kPng) {
        return BmpResult::EmbeddedPicture;
    }
    const bool masked = compression == kBitFields || compression == kAlphaBitFields;
    if (compression != kRgb && !masked) {
        return BmpResult::OtherCompression;
    }
    const bool indexed = depth == 1 || depth == 4 || depth == 8;
    const bool direct = depth == 16 || depth == 24 || depth == 32;
    if (!indexed && !direct) {
        return BmpResult::UnsupportedDepth;
    }
    // Masks apply only to 16- and 32-bit pixels; masked indexed or 24-bit data is refused.
    if (masked && depth != 16 && depth != 32) {
        return BmpResult::UnsupportedMasks;
    }

    // Bit-field masks lie inside the later headers, or follow the 40-byte one.
    std::size_t tableAt = h + headerSize;
    // Default masks give 8 bits per channel for 32-bit pixels and 5-5-5 for 16-bit pixels; indexed
    // and 24-bit pixels never use them.
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (depth == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (masked) {
        // Masks are read from byte 40 of the header, whether that header is 40 bytes long or
        // larger.
        std::size_t masksAt = h + kInfoHeaderSize;
        if (headerSize == kInfoHeaderSize) {
            // After a bare 40-byte header the masks occupy 12 bytes, or 16 with an alpha mask, so
            // the colour table starts behind them.
            tableAt += compression == kAlphaBitFields ? 16 : 12;
        }
        if (bytes.size() < masksAt + 12) {
            return BmpResult::Truncated;
        }
        for (std::uint32_t& mask : masks) {
            mask = U32(bytes, masksAt);
            masksAt += 4;
        }
    }
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);

    std::vector<std::int32_t> palette;
    if (indexed) {
        // Core entries are 3 bytes (blue, green, red); later entries are 4 bytes with a spare
        // fourth byte.
        const std::size_t entrySize = core ? 3 : 4;
        // most is 2, 16 or 256; a colours-used count of 0 or above most means all of them.
        const std::size_t most = std::size_t{1} << depth;
        std::size_t entries = coloursUsed == 0 ? most : std::min<std::size_t>(coloursUsed, most);
        // Writers of the core header store only the colours used, as far as
        // the pixels begin.
        if (pixelsAt > tableAt) {
            // For example, an 8-bit core file with its table at byte 26 and its pixels at 74 holds
            // (74 - 26) / 3 = 16 entries.
            entries = std::min(entries, (pixelsAt - tableAt) / entrySize);
        }
        if (bytes.size() < tableAt + entries * entrySize) {
            return BmpResult::Truncated;
        }
        // Indices past the table show black.
        palette.assign(most, 0);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = tableAt + i * entrySize;
            palette[i] = Bgr(bytes[at + 2], bytes[at + 1], bytes[at]);
        }
    }

    // Rows are padded to whole 32-bit words: three 24-bit pixels make 72 bits and a stride of (72
    // + 31) / 32 * 4 = 12 bytes.
    const auto rowBits = static_cast<std::uint64_t>(width) * depth;
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding.
    const std::uint64_t needed = std::uint64_t{pixelsAt} +
                                 stride * static_cast<std::uint64_t>(height - 1) +
                                 (rowBits + 7) / 8;
    if (bytes.size() < needed) {
        return BmpResult::Truncated;
    }

    BmpPixels pixels;
    // A negative largest side counts as 0 and gives an empty picture; a larger bitmap keeps only
    // its top-left part.
    pixels.Width = static_cast<int>(std::min<std::int64_t>(width, std::max(MaxWidth, 0)));
    pixels.Height = static_cast<int>(std::min<std::int64_t>(height, std::max(MaxHeight, 0)));
    pixels.Colours.reserve(static_cast<std::size_t>(pixels.Width) *
                           static_cast<std::size_t>(pixels.Height));
    for (int y = 0; y < pixels.Height; ++y) {
        // A bottom-up file stores its lowest row first, so output row y reads file row height - 1
        // - y.
        const std::int64_t fileRow = topDown ? y : height - 1 - y;
        const std::size_t row =
            pixelsAt + static_cast<std::size_t>(stride * static_cast<std::uint64_t>(fileRow));
        for (int x = 0; x < pixels.Width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::int32_t colour = 0;
            if (indexed) {
                const std::size_t bit = ux * depth;
                // Indexed pixels fill a byte from its high bits: at depth 4, pixel 0 has shift 4
                // and pixel 1 has shift 8 - 4 - 4 = 0.
                const int shift = 8 - static_cast<int>(depth) - static_cast<int>(bit % 8);
                const std::uint32_t index = (bytes[row + bit / 8] >> shift) & ((1u << depth) - 1);
                // The palette has 2^depth entries, so every masked index has one.
                colour = palette[index];
            } else if (depth == 24) {
                const std::size_t at = row + 3 * ux;
                colour = Bgr(bytes[at + 2], bytes[at + 1], bytes[at]);
            } else {
                const std::uint32_t value =
                    depth == 16 ? U16(bytes, row + 2 * ux) : U32(bytes, row + 4 * ux);
                colour = Bgr(red.Of(value), green.Of(value), blue.Of(value));
            }
            pixels.Colours.push_back(colour);
        }
    }
    out = std::move(pixels);
    return BmpResult::Ok;
}

BmpResult ReadBmpFile(const std::string& path, int MaxWidth, int MaxHeight, BmpPixels& out) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        return BmpResult::CannotOpen;
    }
    struct stat info {};
    // A failed fstat is reported the same way as a failed open.
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        ::close(fd);
        return BmpResult::CannotOpen;
    }
    // Checked before the buffer is allocated, so an oversized file is never read.
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestBmpFile) {
        ::close(fd);
        return BmpResult::TooLarge;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    // A file that shrank meanwhile is judged by what it still held; one that
    // grew is read no further than its size then.
    bytes.resize(ReadUpTo(fd, bytes.data(), bytes.size()));
    ::close(fd);
    return DecodeBmp(bytes, MaxWidth, MaxHeight, out);
}
