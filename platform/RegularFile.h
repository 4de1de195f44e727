#pragma once
// Files the user names are opened without blocking and refused unless they
// are regular files: a FIFO, a device or a socket chosen in a file dialog
// would otherwise hang the window in open() or read() for ever.

#include <cstddef>
#include <string>

// A read-only descriptor of the regular file at `path` (blocking reads from
// here on), or -1 when it cannot be opened or is anything else.
int OpenRegularFile(const std::string& path);

// Reads up to `size` bytes from the descriptor's current position, retrying
// short reads; returns how many it got (fewer only at the end of the file or
// on an error).
std::size_t ReadUpTo(int fd, void* buffer, std::size_t size);

// The whole of the regular file at `path`; false when it cannot be opened or
// is not a regular file.
bool ReadRegularFile(const std::string& path, std::string& text);

// Puts `size` bytes at `path` as a whole or not at all: they are written to a
// new file beside it (same folder, so the same file system), every write, the
// flush to disk and the close are checked, and only then is it renamed over
// the old file, which keeps its permissions. Saving over a link replaces the
// file the link points to. False, with the old file as it was, on any
// failure (a full disk, a folder that cannot be written).
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
