#include "vcl/IniFiles.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vcl/Classes.h"

namespace {

std::atomic<char> decimalOverride{'\0'};

std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) {
        ++b;
    }
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) {
        --e;
    }
    return s.substr(b, e - b);
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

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

void SetIniDecimalSeparator(char separator) {
    decimalOverride.store(separator);
}

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {
    Refresh();
}

void TIniFile::Refresh() {
    struct stat st {};
    const bool exists = ::stat(fileName_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const bool unchanged = exists == loadedExists_ &&
                           (!exists || (st.st_ino == loadedInode_ && st.st_size == loadedSize_ &&
                                        st.st_mtim.tv_sec == loadedTime_.tv_sec &&
                                        st.st_mtim.tv_nsec == loadedTime_.tv_nsec));
    if (unchanged) {
        return;
    }
    lines_.clear();
    bom_ = false;
    loadedExists_ = exists;
    if (!exists) {
        return;
    }
    loadedInode_ = st.st_ino;
    loadedSize_ = st.st_size;
    loadedTime_ = st.st_mtim;

    std::ifstream in(fileName_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom_ = true;
        text.erase(0, 3);
    }
    std::string current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        Line line;
        line.text = text.substr(pos, end - pos);
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
        }
        pos = end + 1;

        const std::string t = Trim(line.text);
        if (!t.empty() && t.front() == '[') {
            std::size_t close = t.find(']');
            line.kind = Line::Section;
            line.section =
                Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t.front() != ';') {
            std::size_t eq = t.find('=');
            if (eq != std::string::npos && eq > 0) {
                line.kind = Line::Key;
                line.key = Trim(t.substr(0, eq));
                line.value = Unquote(Trim(t.substr(eq + 1)));
            }
        }
        lines_.push_back(std::move(line));
    }
}

bool TIniFile::Save() {
    std::error_code error;
    std::filesystem::path path(fileName_);
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const std::string temp = fileName_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        if (bom_) {
            out << "\xEF\xBB\xBF";
        }
        for (const Line& line : lines_) {
            out << line.text << '\n';
        }
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), fileName_.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    struct stat st {};
    if (::stat(fileName_.c_str(), &st) == 0) {
        loadedExists_ = true;
        loadedInode_ = st.st_ino;
        loadedSize_ = st.st_size;
        loadedTime_ = st.st_mtim;
    }
    return true;
}

long TIniFile::FindSection(const std::string& section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section && SameText(lines_[i].section, section)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

long TIniFile::SectionEnd(long sectionIndex) const {
    std::size_t i = static_cast<std::size_t>(sectionIndex) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) {
        ++i;
    }
    return static_cast<long>(i);
}

long TIniFile::FindKey(long sectionIndex, const std::string& ident) const {
    if (sectionIndex < 0) {
        return -1;
    }
    const long end = SectionEnd(sectionIndex);
    for (long i = sectionIndex + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Key && SameText(lines_[i].key, ident)) {
            return i;
        }
    }
    return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
    Refresh();
    long k = FindKey(FindSection(section), ident);
    return k < 0 ? defaultValue : lines_[k].value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
    int value = 0;
    return TextToInteger(ReadString(section, ident, ""), value) ? value : defaultValue;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& ident,
                           double defaultValue) {
    double value = 0;
    return TextToFloat(ReadString(section, ident, ""), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
    Refresh();
    Line line;
    line.kind = Line::Key;
    line.key = Trim(ident);
    line.value = value;
    line.text = line.key + "=" + value;

    long s = FindSection(section);
    if (s < 0) {
        Line header;
        header.kind = Line::Section;
        header.section = section;
        header.text = "[" + section + "]";
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
        return Save();
    }
    long k = FindKey(s, ident);
    if (k >= 0) {
        line.key = lines_[k].key;
        line.text = line.key + "=" + value;
        lines_[k] = std::move(line);
        return Save();
    }
    // After the section's last non-blank line, so blank lines between sections stay.
    long insert = SectionEnd(s);
    while (insert > s + 1 && Trim(lines_[insert - 1].text).empty()) {
        --insert;
    }
    lines_.insert(lines_.begin() + insert, std::move(line));
    return Save();
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    return WriteString(section, ident, std::to_string(value));
}

bool TIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
    return WriteString(section, ident, FloatToText(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    return WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
    Refresh();
    keys.clear();
    long s = FindSection(section);
    if (s < 0) {
        return;
    }
    const long end = SectionEnd(s);
    for (long i = s + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Key) {
            keys.push_back(lines_[i].key);
        }
    }
}

void TIniFile::ReadSections(std::vector<std::string>& sections) {
    Refresh();
    sections.clear();
    for (const Line& line : lines_) {
        if (line.kind == Line::Section) {
            sections.push_back(line.section);
        }
    }
}

bool TIniFile::SectionExists(const std::string& section) {
    Refresh();
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) {
    Refresh();
    return FindKey(FindSection(section), ident) >= 0;
}

bool TIniFile::EraseSection(const std::string& section) {
    Refresh();
    long s = FindSection(section);
    if (s < 0) {
        return true;
    }
    lines_.erase(lines_.begin() + s, lines_.begin() + SectionEnd(s));
    return Save();
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    Refresh();
    long k = FindKey(FindSection(section), ident);
    if (k < 0) {
        return true;
    }
    lines_.erase(lines_.begin() + k);
    return Save();
}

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
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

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
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const char separator = IniDecimalSeparator();
    std::string out = sign;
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
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += separator;
        out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}
