#pragma once
// Ini files as the programs have always used them: sections and keys found
// regardless of letter case, values read with defaults, and the rest of the
// file left as it was when a value changes. Text is UTF-8; lines may end in
// LF, CRLF or a lone CR.
//
// The file is read once into memory, with every section indexed, so a
// lookup costs the same in a file of ten keys as in one of 200,000. Writes
// are collected in memory and put into the file in one go, when UpdateFile()
// is called or the object is freed: the new text goes to a temporary file in
// the same folder, which then replaces the old one, so a failed write never
// leaves a file cut short. Only UpdateFile() can tell the caller that the
// write failed; a caller that shows such a failure calls it before the object
// is freed.

#include <sys/types.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

// The decimal separator that floats in ini files are written and read with:
// the user's regional setting (the locale's LC_NUMERIC), unless overridden.
char IniDecimalSeparator();
void SetIniDecimalSeparator(char separator);  // '\0' goes back to the locale's

class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);
    // Puts pending writes into the file (a failure there goes unreported).
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue);
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
    // Read with IniDecimalSeparator(); text that does not convert gives the default.
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
    // Read as an integer; any non-zero value is true.
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);

    // Writes change the text held in memory; the file follows at UpdateFile().
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    // General format, up to 15 significant digits, with IniDecimalSeparator().
    void WriteFloat(const std::string& section, const std::string& ident, double value);
    // "1" or "0".
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);

    // Puts what was written since the last update into the file (creating it
    // and its folder when missing) and returns whether that succeeded; true
    // at once when nothing is pending. After a failure the writes stay
    // pending, so a later call can try again.
    bool UpdateFile();
    // True when the last attempt to put the file in place failed.
    bool WriteFailed() const { return writeFailed_; }

    // The key names of a section, in file order (empty when there is none).
    void ReadSection(const std::string& section, std::vector<std::string>& keys);
    // The key names and their values together, in file order: a whole
    // section at the cost of one pass.
    void ReadSectionPairs(const std::string& section, std::vector<std::string>& keys,
                          std::vector<std::string>& values);
    void ReadSections(std::vector<std::string>& sections);
    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& ident);

    // Text of a float as WriteFloat writes it, and the parse ReadFloat uses.
    static std::string FloatToText(double value);
    static bool TextToFloat(const std::string& text, double& value);
    static bool TextToInteger(const std::string& text, int& value);

private:
    struct Line {
        std::string text;   // the line as it stands in the file, without its line end
        std::string key;    // for a key line: its name, trimmed (empty: not a key line)
        std::string value;  // for a key line: its value, trimmed and unquoted
    };
    struct Section {
        std::string name;         // empty for the lines before the first header
        std::string header;       // the header line as it stands in the file
        std::vector<Line> lines;  // the lines after the header
        // Upper-cased key -> index in `lines` of its first occurrence; built
        // when a key of the section is first looked up (a section read whole
        // never needs it).
        std::unordered_map<std::string, std::size_t> keys;
        bool indexed = false;
    };

    void Refresh();
    void Parse(const std::string& text);
    std::string Text() const;
    Section* FindSection(const std::string& section);
    const Line* FindLine(const std::string& section, const std::string& ident);
    void Reindex(Section& section);
    std::unordered_map<std::string, std::size_t>& Keys(Section& section);
    void RememberFile();

    std::string fileName_;
    // sections_[0] holds what comes before the first header; every other
    // entry is one header and its lines, in file order.
    std::vector<Section> sections_;
    // Upper-cased name -> index in sections_ of the first section so named.
    std::unordered_map<std::string, std::size_t> sectionIndex_;
    bool bom_ = false;
    std::string lineEnd_ = "\n";  // the file's own, kept when it is written
    bool dirty_ = false;
    bool writeFailed_ = false;
    // What the file looked like when it was last read or written, so that a
    // change made by someone else is picked up before the next operation
    // (unless writes of our own are pending).
    bool loadedExists_ = false;
    ino_t loadedInode_ = 0;
    off_t loadedSize_ = 0;
    timespec loadedTime_{};
};
