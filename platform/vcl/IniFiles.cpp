/*
 * Keeps an INI-style file in memory as sections of lines held verbatim. Writing back therefore
 * keeps comments, blank lines, a UTF-8 byte order mark and the file's line-end style. Reads first
 * call Refresh, which reparses the file only when its identity (inode, size, modification time)
 * changed and no edits are pending. Writes edit the lines in memory and set dirty_; UpdateFile,
 * also called by the destructor, writes the whole text atomically and records the new identity.
 * Section 0 holds the lines before the first header, each section's keys are indexed on demand by
 * upper-case name, and numbers use a decimal separator from an override or the C locale.
 */
#include "vcl/IniFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "RegularFile.h"

namespace {

// '\0' means no override. Being atomic, the separator can be set from one thread while another
// reads files.
std::atomic<char> decimalOverride{'\0'};

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The result points into s, so s must outlive it; Trim below makes an owned copy.
std::string_view TrimView(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsSpace(s[b])) {
        ++b;
    }
    while (e > b && IsSpace(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

std::string Trim(const std::string& s) {
    return std::string(TrimView(s));
}

// Strips one pair of matching quotes only: "a" gives a, while 'a" stays as it is. A lone quote is
// kept, because two characters are needed.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Section and key names match regardless of ASCII letter case.
std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

bool IsBlank(const std::string& line) {
    return TrimView(line).empty();
}

}  // namespace

// Order: the override, then the first character of the C locale's decimal point, then '.' when the
// locale gives nothing usable.
char IniDecimalSeparator() {
    char forced = decimalOverride.load();
    if (forced != '\0') {
        return forced;
    }
    const lconv* conv = std::localeconv();
    if (conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != '\0') {
        return conv->decimal_point[0];
    }
    return '.';
}

// Passing '\0' removes the override and returns to the locale.
void SetIniDecimalSeparator(char separator) {
    decimalOverride.store(separator);
}

// Section 0 has to exist before Refresh, which may return without parsing anything.
TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {
    sections_.emplace_back();
    Refresh();
}

// Pending edits are written on destruction, but the result of that write is not reported anywhere.
TIniFile::~TIniFile() {
    UpdateFile();
}

// Only regular files count as existing. A file that vanished after loading differs from what was
// remembered, so it is parsed as empty text and every section is dropped. A failed read leaves
// loadedExists_ false, so the next call tries again.
void TIniFile::Refresh() {
    if (dirty_) {
        return;  // our own writes are what counts until they are in the file
    }
    struct stat st {};
    const bool exists = ::stat(fileName_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const bool unchanged = exists == loadedExists_ &&
                           (!exists || (st.st_ino == loadedInode_ && st.st_size == loadedSize_ &&
                                        st.st_mtim.tv_sec == loadedTime_.tv_sec &&
                                        st.st_mtim.tv_nsec == loadedTime_.tv_nsec));
    if (unchanged) {
        return;
    }
    std::string text;
    loadedExists_ = exists && ReadRegularFile(fileName_, text);
    if (loadedExists_) {
        loadedInode_ = st.st_ino;
        loadedSize_ = st.st_size;
        loadedTime_ = st.st_mtim;
    }
    Parse(text);
}

// Every call starts from a lone section 0, no byte order mark and LF, then takes the line end for
// the whole file from its first line break. A last line without a break is still read, while a
// trailing break adds no empty line: a CR LF b gives the two lines a and b.
void TIniFile::Parse(const std::string& all) {
    sections_.clear();
    sections_.emplace_back();
    sectionIndex_.clear();
    bom_ = false;
    lineEnd_ = "\n";

    std::string_view text(all);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        bom_ = true;
        text.remove_prefix(3);
    }
    const std::size_t firstEnd = text.find_first_of("\r\n");
    if (firstEnd != std::string_view::npos) {
        lineEnd_ = text[firstEnd] == '\n'               ? "\n"
                   : text.substr(firstEnd, 2) == "\r\n" ? "\r\n"
                                                        : "\r";
    }

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view raw = text.substr(pos, end - pos);
        // A line ends in LF, CRLF or a lone CR.
        pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);

        const std::string_view t = TrimView(raw);
        // A header's name lies between '[' and the first ']', trimmed; with no ']' it runs to the
        // end of the line. The raw line is kept as header, so anything after ']' survives a
        // rewrite. Example: [Main] gives close = 5 and substr(1, 4) = Main.
        if (!t.empty() && t.front() == '[') {
            const std::size_t close = t.find(']');
            Section section;
            section.name =
                TrimView(t.substr(1, close == std::string_view::npos ? close : close - 1));
            section.header = raw;
            // emplace leaves an existing entry alone. With repeated section names the first one is
            // found, while the later ones are still kept and written back.
            sectionIndex_.emplace(Upper(section.name), sections_.size());
            sections_.push_back(std::move(section));
            continue;
        }
        Line line;
        line.text = raw;
        // Comments starting with ';', lines without '=' and lines starting with '=' keep an empty
        // key. They are never found, yet they are written back unchanged.
        if (!t.empty() && t.front() != ';') {
            const std::size_t eq = t.find('=');
            if (eq != std::string_view::npos && eq > 0) {
                line.key = TrimView(t.substr(0, eq));
                line.value = Unquote(TrimView(t.substr(eq + 1)));
            }
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

// Section 0 has no header line. Every line, the last included, gets lineEnd_, so the written text
// always ends in a line break.
std::string TIniFile::Text() const {
    std::string text;
    if (bom_) {
        text += "\xEF\xBB\xBF";
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (s > 0) {
            text += sections_[s].header;
            text += lineEnd_;
        }
        for (const Line& line : sections_[s].lines) {
            text += line.text;
            text += lineEnd_;
        }
    }
    return text;
}

// The pointer refers into sections_ and is no longer valid once a section is added or erased.
TIniFile::Section* TIniFile::FindSection(const std::string& section) {
    auto it = sectionIndex_.find(Upper(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// The identifier is trimmed and upper-cased, so ' name ' and NAME find the same key.
const TIniFile::Line* TIniFile::FindLine(const std::string& section, const std::string& ident) {
    Refresh();
    Section* s = FindSection(section);
    if (s == nullptr) {
        return nullptr;
    }
    const auto& keys = Keys(*s);
    auto it = keys.find(Upper(TrimView(ident)));
    return it == keys.end() ? nullptr : &s->lines[it->second];
}

// Builds a section's index on its first lookup only.
std::unordered_map<std::string, std::size_t>& TIniFile::Keys(Section& section) {
    if (!section.indexed) {
        Reindex(section);
    }
    return section.keys;
}

// With a key repeated in a section, emplace keeps the first occurrence, so reads, writes and
// deletes all act on that first line.
void TIniFile::Reindex(Section& section) {
    section.indexed = true;
    section.keys.clear();
    section.keys.reserve(section.lines.size());
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        if (!section.lines[i].key.empty()) {
            section.keys.emplace(Upper(section.lines[i].key), i);
        }
    }
}

// Recording the file just written keeps the next Refresh from taking our own write for an outside
// change and reparsing it.
void TIniFile::RememberFile() {
    struct stat st {};
    loadedExists_ = ::stat(fileName_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (loadedExists_) {
        loadedInode_ = st.st_ino;
        loadedSize_ = st.st_size;
        loadedTime_ = st.st_mtim;
    }
}

// Returns true at once when nothing is pending. writeFailed_ is set before trying and cleared only
// after the whole file is written. A failure to create the directory is left for the write to
// report, and dirty_ stays set on failure, so a later call or the destructor tries again.
bool TIniFile::UpdateFile() {
    if (!dirty_) {
        return true;
    }
    writeFailed_ = true;
    std::error_code error;
    const std::filesystem::path path(fileName_);
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const std::string text = Text();
    if (!WriteFileAtomically(fileName_, text.data(), text.size())) {
        return false;
    }
    dirty_ = false;
    writeFailed_ = false;
    RememberFile();
    return true;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
    const Line* line = FindLine(section, ident);
    return line == nullptr ? defaultValue : line->value;
}

// An absent key reads as an empty string, which no conversion accepts. So an absent key yields the
// default, like any unparsable text.
int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
    int value = 0;
    return TextToInteger(ReadString(section, ident, ""), value) ? value : defaultValue;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& ident,
                           double defaultValue) {
    double value = 0;
    return TextToFloat(ReadString(section, ident, ""), value) ? value : defaultValue;
}

// Any non-zero integer is true. Text that is no integer, such as true, gives the default.
bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

// Refresh runs before dirty_ is set, so the edit lands on the latest contents of the file. A new
// section is appended with its name as given, under the header [name].
void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
    Refresh();
    dirty_ = true;
    Line line;
    line.key = Trim(ident);
    line.value = value;

    Section* s = FindSection(section);
    if (s == nullptr) {
        Section added;
        added.name = section;
        added.header = "[" + section + "]";
        sectionIndex_.emplace(Upper(section), sections_.size());
        sections_.push_back(std::move(added));
        s = &sections_.back();
    }
    // An existing key keeps its spelling from the file, but the whole line is rewritten as
    // key=value. Spaces around '=' and any quotes are therefore lost.
    auto& keys = Keys(*s);
    auto it = keys.find(Upper(line.key));
    if (it != keys.end()) {
        Line& existing = s->lines[it->second];
        existing.value = value;
        existing.text = existing.key + "=" + value;
        return;
    }
    line.text = line.key + "=" + value;
    // After the section's last non-blank line, so blank lines between sections stay.
    std::size_t insert = s->lines.size();
    // Example: for the lines a=1, blank, blank, insert becomes 1. The new line goes between a=1
    // and the blanks, and the index is rebuilt because the later lines moved one place.
    while (insert > 0 && IsBlank(s->lines[insert - 1].text)) {
        --insert;
    }
    // Appending moves no line, so adding one index entry is enough.
    if (insert == s->lines.size()) {
        keys.emplace(Upper(line.key), insert);
        s->lines.push_back(std::move(line));
    } else {
        s->lines.insert(s->lines.begin() + static_cast<long>(insert), std::move(line));
        Reindex(*s);
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

// Written with the same separator that ReadFloat accepts.
void TIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
    WriteString(section, ident, FloatToText(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
    std::vector<std::string> values;
    ReadSectionPairs(section, keys, values);
}

// Keys come in file order with their spelling from the file, and a repeated key appears each time.
// keys and values always have equal length and matching positions.
void TIniFile::ReadSectionPairs(const std::string& section, std::vector<std::string>& keys,
                                std::vector<std::string>& values) {
    Refresh();
    keys.clear();
    values.clear();
    const Section* s = FindSection(section);
    if (s == nullptr) {
        return;
    }
    keys.reserve(s->lines.size());
    values.reserve(s->lines.size());
    for (const Line& line : s->lines) {
        if (!line.key.empty()) {
            keys.push_back(line.key);
            values.push_back(line.value);
        }
    }
}

// Section 0 has no name and is left out; a repeated section name appears each time.
void TIniFile::ReadSections(std::vector<std::string>& sections) {
    Refresh();
    sections.clear();
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        sections.push_back(sections_[s].name);
    }
}

bool TIniFile::SectionExists(const std::string& section) {
    Refresh();
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) {
    return FindLine(section, ident) != nullptr;
}

// Removes the header and all lines of the indexed, first matching section. Later sections shift
// one place, so the index is rebuilt. Section 0 is never in the index and cannot be erased.
void TIniFile::EraseSection(const std::string& section) {
    Refresh();
    auto it = sectionIndex_.find(Upper(section));
    if (it == sectionIndex_.end()) {
        return;
    }
    dirty_ = true;
    sections_.erase(sections_.begin() + static_cast<long>(it->second));
    sectionIndex_.clear();
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        sectionIndex_.emplace(Upper(sections_[s].name), s);
    }
}

// Removes only the first line with the key, then reindexes, since the lines after it moved.
void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    Refresh();
    Section* s = FindSection(section);
    if (s == nullptr) {
        return;
    }
    auto& keys = Keys(*s);
    auto it = keys.find(Upper(TrimView(ident)));
    if (it == keys.end()) {
        return;
    }
    dirty_ = true;
    s->lines.erase(s->lines.begin() + static_cast<long>(it->second));
    Reindex(*s);
}

// Accepts an optional sign, then a $ or 0x prefix for hexadecimal, then digits that must fill the
// rest. from_chars takes no sign of its own, so -+5 fails. A decimal value must fit an int:
// -2147483648 passes, 2147483648 fails.
bool TIniFile::TextToInteger(const std::string& raw, int& value) {
    const std::string text = Trim(raw);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    auto [end, error] =
        std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    if (base == 16) {
        // Hexadecimal spells the 32 bits themselves: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull) {
            return false;
        }
        // Example: -$1 gives 0 - 1 = 0xFFFFFFFF, which is -1 as an int.
        auto bits = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            bits = 0u - bits;
        }
        value = static_cast<int>(bits);
        return true;
    }
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) {
        return false;
    }
    // Negating in 64 bits lets 2147483648 become the lowest int without overflowing.
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

// Rebuilds the number in C form with '.' as separator, because from_chars ignores the locale. Only
// the current separator is accepted, and only once. The mantissa needs at least one digit, an
// exponent needs digits, and nothing may follow. Example with ',': -1,5E3 becomes -1.5e3, giving
// -1500.
bool TIniFile::TextToFloat(const std::string& raw, double& value) {
    const std::string text = Trim(raw);
    const char separator = IniDecimalSeparator();
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain += '-';
        }
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            plain += c;
        } else if (c == separator && !point) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain += text[i++];
        }
        bool expDigits = false;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            plain += text[i];
            expDigits = true;
        }
        if (!expDigits) {
            return false;
        }
    }
    // Any other trailing character, a second separator included, rejects the whole text.
    if (i != text.size()) {
        return false;
    }
    double parsed = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (error != std::errc() || end != plain.data() + plain.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// Zero, NaN and the infinities are written as fixed words before any formatting.
std::string TIniFile::FloatToText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    // 15 significant digits, then fixed notation for exponents -5 to 14 and
    // scientific beyond (1E-6, 1.5E20), trailing zeros dropped.
    char buf[64];
    // Precision 14 after the point gives 15 significant digits in scientific form; the exponent
    // and the bare digits are taken from that.
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, result.ptr);
    const std::size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string sign;
    std::string mantissa = sci.substr(0, e);
    if (mantissa.front() == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    // Example: 1234.5 yields 1.23450000000000e+03, so the exponent is 3 and the digits trim to
    // 12345.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const char separator = IniDecimalSeparator();
    std::string out = sign;
    // Continuing 1234.5: whole = 4 gives 1234, the separator, then 5. For 0.001 the exponent is
    // -3, giving 0, the separator, two zeros and 1. For 100 the single digit 1 is padded to 100.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out += std::string(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent + 1);
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += separator;
                out += digits.substr(whole);
            }
        }
        return out;
    }
    // Beyond that range the output is one digit, the separator and the rest, then E and the
    // unpadded exponent: 1.5e20 gives 1.5E20 and 1e-6 gives 1E-6.
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += separator;
        out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}
