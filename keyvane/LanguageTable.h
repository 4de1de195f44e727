#pragma once
// The texts of a language file, looked up by numeric text id. A language file
// is an ini file with one section "Language" whose keys are text ids written
// as four digits ("0007", "0170") and whose values are the texts, in UTF-8.

#include <memory>
#include <string>
#include <unordered_map>

#include "vcl/Classes.h"

class LanguageTable {
public:
    // What a lookup gives for an id the table does not hold, or when no file
    // has been loaded.
    static const std::string MissingText;  // "Lng Error!"

    // Replaces the table with the file's "Language" section. False, and the
    // table stays as it was, when the file does not exist. Bytes that are not
    // valid UTF-8 become U+FFFD.
    bool LoadFromFile(const std::string& path);
    bool Loaded() const { return LanguageKeys != nullptr; }
    // The text of the first key that spells `id` as "%04u" (letter case
    // ignored).
    std::string Lookup(unsigned id) const;

    // The key names of the section in file order, and the value of each at
    // the same position; both absent until a file has been loaded.
    std::unique_ptr<TStringList> LanguageKeys;
    std::unique_ptr<TStringList> LanguageTexts;

private:
    std::unordered_map<std::string, int> firstIndex_;  // upper-cased key -> position
};

// `text` with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);
