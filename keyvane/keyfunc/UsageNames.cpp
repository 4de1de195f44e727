#include "UsageNames.h"

#include <cctype>
#include <unordered_map>

#include "ProgramFolder.h"
#include "vcl/IniFiles.h"

namespace {

// Decimal as the shipped files write it; a hand-edited "0xE9" or "$E9" is
// understood too. Anything else counts as 0, so it names usage 0.
long KeyToUsage(const std::string& key) {
    int value = 0;
    return TIniFile::TextToInteger(key, value) ? value : 0;
}

}  // namespace

void UsageNameTable::Load(const std::string& path, const std::string& section) {
    keys_.clear();
    names_.clear();
    usages_.clear();
    TIniFile ini(path);
    std::vector<std::string> values;
    ini.ReadSectionPairs(section, keys_, values);
    usages_.reserve(keys_.size());
    // A key written twice names its usage with its first value.
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        usages_.push_back(KeyToUsage(keys_[i]));
        std::string upper = keys_[i];
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const auto [it, added] = first.emplace(std::move(upper), i);
        names_.push_back(values[added ? i : it->second]);
    }
}

std::string UsageNameTable::NameOf(long usage) const {
    for (std::size_t i = 0; i < usages_.size(); ++i) {
        if (usages_[i] == usage) {
            return names_[i];
        }
    }
    return "Err!";
}

void UsageNames::LoadConsumerKeyNames() {
    consumer_.Load(ProgramFolder() + ConsumerFile, ConsumerSection);
}

void UsageNames::LoadKeyboardKeyNames() {
    keyboard_.Load(ProgramFolder() + KeyboardFile, KeyboardSection);
}
