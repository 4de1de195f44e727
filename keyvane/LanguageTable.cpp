#include "LanguageTable.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "vcl/IniFiles.h"

const std::string LanguageTable::MissingText = "Lng Error!";

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Length of the valid UTF-8 sequence at text[i]; 0 when there is none, with
// `bad` set to the bytes that one replacement character stands for (the
// longest start of a valid sequence, at least one byte).
std::size_t SequenceLength(const std::string& text, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    bad = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            return 0;
        }
        const unsigned char b = byte(i + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) {
            return 0;
        }
        bad = k + 1;
    }
    return length;
}

}  // namespace

std::string ValidUtf8(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t bad = 1;
        const std::size_t length = SequenceLength(text, i, bad);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            i += bad;
        } else {
            result.append(text, i, length);
            i += length;
        }
    }
    return result;
}

bool LanguageTable::LoadFromFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    auto keys = std::make_unique<TStringList>();
    auto texts = std::make_unique<TStringList>();
    // The section is read in one pass: a file of 200,000 keys loads as fast
    // as the disk gives it.
    TIniFile file(path);
    std::vector<std::string> names;
    std::vector<std::string> values;
    file.ReadSectionPairs("Language", names, values);
    std::unordered_map<std::string, int> firstIndex;
    firstIndex.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first of two equal keys wins, for the value as for the lookup.
        const std::string key = ValidUtf8(names[i]);
        const int position = keys->Add(key);
        const auto [first, added] = firstIndex.emplace(Upper(key), position);
        texts->Add(ValidUtf8(values[added ? i : static_cast<std::size_t>(first->second)]));
    }
    LanguageKeys = std::move(keys);
    LanguageTexts = std::move(texts);
    firstIndex_ = std::move(firstIndex);
    return true;
}

std::string LanguageTable::Lookup(unsigned id) const {
    if (!Loaded()) {
        return MissingText;
    }
    char key[16];
    std::snprintf(key, sizeof key, "%04u", id);
    auto it = firstIndex_.find(key);
    if (it == firstIndex_.end()) {
        return MissingText;
    }
    return LanguageTexts->Get(it->second);
}
