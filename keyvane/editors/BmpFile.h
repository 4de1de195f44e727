#pragma once
// Reads the top-left corner of a Windows bitmap (*.bmp): the custom-picture
// tab colours its keys from the pixels a file has at their matrix cells.
// Uncompressed bitmaps of 1, 4, 8, 16, 24 and 32 bits per pixel are read,
// with a colour table or bit-field masks, stored bottom-up or top-down, under
// the core (12-byte) header or any of the later info headers. Every size and
// offset the file states is checked against the file itself: a file that is
// not a bitmap, one of a kind not read here, and one that ends before its
// pixels do are refused whole, each with its reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class BmpResult {
    Ok,
    CannotOpen,  // missing, unreadable or not a regular file
    TooLarge,    // larger than kLargestBmpFile; not read at all
    NotBmp,      // no "BM" signature or a header that cannot be a bitmap's
    // Bitmaps of kinds not read here:
    RunLength,         // compressed with run-length coding (RLE8, RLE4)
    EmbeddedPicture,   // holding a JPEG or PNG picture
    UnsupportedDepth,  // bits per pixel other than 1, 4, 8, 16, 24 and 32
    UnsupportedMasks,  // bit-field masks at a depth other than 16 and 32
    OtherCompression,  // any other compression
    Truncated,         // ends before its header, colour table or pixels do
};

// A file is read whole; a larger one is refused before anything is read.
constexpr std::uintmax_t kLargestBmpFile = std::uintmax_t{256} << 20;

// A picture's pixels from its top-left corner, row by row from the top, as
// 0xBBGGRR values.
struct BmpPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::int32_t> Colours;  // Width x Height

    std::int32_t At(int x, int y) const {
        return Colours.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                          static_cast<std::size_t>(x));
    }
};

// The part of the picture in `bytes` that lies within MaxWidth x MaxHeight
// of its top-left corner. `out` is written only when the result is Ok.
BmpResult DecodeBmp(std::span<const std::uint8_t> bytes, int MaxWidth, int MaxHeight,
                    BmpPixels& out);

// The same from a file. Only regular files are read, so a FIFO or a device
// cannot block the caller.
BmpResult ReadBmpFile(const std::string& path, int MaxWidth, int MaxHeight, BmpPixels& out);
