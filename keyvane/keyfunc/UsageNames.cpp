#include "UsageNames.h"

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
    ini.ReadSection(section, keys_);
    names_.reserve(keys_.size());
    usages_.reserve(keys_.size());
    for (const std::string& key : keys_) {
        names_.push_back(ini.ReadString(section, key, ""));
        usages_.push_back(KeyToUsage(key));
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
