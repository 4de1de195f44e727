#pragma once
// Ini files as the programs have always used them: sections and keys found
// regardless of letter case, values read with defaults, every write going to
// the file at once and leaving the rest of the file as it was. Text is UTF-8.

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

// The decimal separator that floats in ini files are written and read with:
// the user's regional setting (the locale's LC_NUMERIC), unless overridden.
char IniDecimalSeparator();
void SetIniDecimalSeparator(char separator);  // '\0' goes back to the locale's

class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue);
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
    // Read with IniDecimalSeparator(); text that does not convert gives the default.
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
    // Read as an integer; any non-zero value is true.
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);

    // Writes create the file and its folder when missing. False when the file
    // could not be written.
    bool WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& ident, int value);
    // General format, up to 15 significant digits, with IniDecimalSeparator().
    bool WriteFloat(const std::string& section, const std::string& ident, double value);
    // "1" or "0".
    bool WriteBool(const std::string& section, const std::string& ident, bool value);

    // The key names of a section, in file order (empty when there is none).
    void ReadSection(const std::string& section, std::vector<std::string>& keys);
    void ReadSections(std::vector<std::string>& sections);
    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& ident);

    bool EraseSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& ident);

    // Text of a float as WriteFloat writes it, and the parse ReadFloat uses.
    static std::string FloatToText(double value);
    static bool TextToFloat(const std::string& text, double& value);
    static bool TextToInteger(const std::string& text, int& value);

private:
    struct Line {
        std::string text;     // the line as it stands in the file, without its line end
        std::string section;  // for a section header: its name
        std::string key;      // for a key line: its name, trimmed
        std::string value;    // for a key line: its value, trimmed and unquoted
        enum Kind { Other, Section, Key } kind = Other;
    };

    void Refresh();
    bool Save();
    long FindSection(const std::string& section) const;  // index of the header, -1
    long FindKey(long sectionIndex, const std::string& ident) const;
    long SectionEnd(long sectionIndex) const;  // index after the section's last line

    std::string fileName_;
    std::vector<Line> lines_;
    bool bom_ = false;
    // What the file looked like when it was last read or written, so that a
    // change made by someone else is picked up before the next operation.
    bool loadedExists_ = false;
    ino_t loadedInode_ = 0;
    off_t loadedSize_ = 0;
    timespec loadedTime_{};
};
