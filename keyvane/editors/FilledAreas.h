#pragma once
// Which of the window's configuration areas hold something of this run: read
// from the keyboard, loaded from a file or edited by hand. Every other area
// holds the window's empty start, or defaults the window put there itself,
// and writing it would replace the keyboard's own settings with nothing the
// user has seen or meant.
//
// An area is a run of bytes that one write sends whole: a layer, a group, a
// picture, a record, or the place in the lighting block of a value that one
// setter sends. Areas are known by their bytes, so that whoever reads, loads
// or edits says what it filled by the bytes it wrote, without an index of its
// own to keep.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class FilledAreas {
public:
    // Makes bytes [Begin, Begin + Size) one area, not filled. Areas do not
    // overlap.
    void Add(const std::uint8_t* Begin, std::size_t Size);
    void Add(std::span<const std::uint8_t> Bytes) { Add(Bytes.data(), Bytes.size()); }

    // Read from the keyboard or loaded from a file: every area that shares a
    // byte with the range is filled from now on.
    void Fill(const std::uint8_t* Begin, std::size_t Size);
    void Fill(std::span<const std::uint8_t> Bytes) { Fill(Bytes.data(), Bytes.size()); }

    // An edit by hand: fills like Fill, except while the window only shows
    // what it holds. A control set by code runs the same handler as one the
    // user changes, and showing an area is no edit of it.
    void Edited(const std::uint8_t* Begin, std::size_t Size);
    void Edited(std::span<const std::uint8_t> Bytes) { Edited(Bytes.data(), Bytes.size()); }

    // The window put contents of its own there (defaults, or nothing), not
    // the user: every area that shares a byte with the range holds nothing
    // of this run any more, whether the window is showing or not.
    void Emptied(const std::uint8_t* Begin, std::size_t Size);
    void Emptied(std::span<const std::uint8_t> Bytes) { Emptied(Bytes.data(), Bytes.size()); }

    // True when every area that shares a byte with the range is filled;
    // false when one is not, or when no area lies there.
    bool Filled(const std::uint8_t* Begin, std::size_t Size) const;
    bool Filled(std::span<const std::uint8_t> Bytes) const {
        return Filled(Bytes.data(), Bytes.size());
    }

    // While one of these lives, edits do not count: the window is showing
    // what it holds (a reply being taken, another group put on screen).
    class Showing {
    public:
        explicit Showing(FilledAreas& areas) : areas_(areas) { ++areas_.showing_; }
        ~Showing() { --areas_.showing_; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        FilledAreas& areas_;
    };

private:
    struct Entry {
        std::uintptr_t Begin;
        std::uintptr_t End;
        bool Filled;
    };
    struct Run {
        std::size_t First;
        std::size_t Last;  // one past the last area that shares a byte with the range
    };
    Run AreasIn(const std::uint8_t* Begin, std::size_t Size) const;

    std::vector<Entry> areas_;  // ordered by Begin
    int showing_ = 0;
};
