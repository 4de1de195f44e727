#pragma once
// Display names of keyboard and consumer usages, read once at start-up from
// KeyBoardCode.ini and MediaKeyCode.ini in the program's folder. The user may
// edit or translate those files; an edited file takes effect at the next start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The keys and values of one ini section in file order, two lists of the same
// length. A key is a usage number; one that is no number stands for usage 0.
class UsageNameTable {
public:
    // Replaces the table with the section of the file. A missing or unreadable
    // file or a missing section leaves it empty, without complaint.
    void Load(const std::string& path, const std::string& section);

    const std::vector<std::string>& Keys() const { return keys_; }
    const std::vector<std::string>& Names() const { return names_; }
    std::size_t Count() const { return keys_.size(); }

    // The name at the first key that spells the usage; "Err!" when none does.
    std::string NameOf(long usage) const;

private:
    std::vector<std::string> keys_;
    std::vector<std::string> names_;
    std::vector<long> usages_;  // each key as a number, converted once
};

class UsageNames {
public:
    static constexpr const char* ConsumerFile = "MediaKeyCode.ini";
    static constexpr const char* ConsumerSection = "ConsumerKeyCode";
    static constexpr const char* KeyboardFile = "KeyBoardCode.ini";
    static constexpr const char* KeyboardSection = "KeyBoardCode";

    // Both read from ProgramFolder(); the main window loads the consumer names first.
    void LoadConsumerKeyNames();
    void LoadKeyboardKeyNames();

    std::string KeyboardKeyName(std::uint8_t usage) const { return keyboard_.NameOf(usage); }
    std::string ConsumerKeyName(std::uint16_t usage) const { return consumer_.NameOf(usage); }

    // The key-function picker lists the consumer names as they stand in the file.
    const std::vector<std::string>& MediaKeyCodeKeys() const { return consumer_.Keys(); }
    const std::vector<std::string>& MediaKeyCodeNames() const { return consumer_.Names(); }
    const std::vector<std::string>& KeyBoardCodeKeys() const { return keyboard_.Keys(); }
    const std::vector<std::string>& KeyBoardCodeNames() const { return keyboard_.Names(); }

private:
    UsageNameTable consumer_;
    UsageNameTable keyboard_;
};
