/*
 * Turns the kbdsim command line into ProgramOptions. Each flag either sets a field directly or
 * takes the next argument, which ParseNumber or ParseBytes checks before it is stored. Parsing
 * stops at the first error and leaves a message in `error`. The hardware description is built from
 * the variant only after all arguments are read, so --keys, --leds and --no-buzzer may come in any
 * order.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>

namespace kbdsim {
namespace {

// A decimal number, or hexadecimal after 0x, within [0, max].
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    int base = 10;
    std::string digits = text;
    // The prefix counts only with digits after it: "0x" alone stays base 10 and then fails, since
    // strtoul stops at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    // Signs are refused here because strtoul would accept them, and a leading minus would wrap to
    // a huge unsigned value rather than fail.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') {
        return false;
    }
    char* end = nullptr;
    // errno is cleared first, so that only an ERANGE from this call (a value past unsigned long)
    // rejects the text.
    errno = 0;
    value = std::strtoul(digits.c_str(), &end, base);
    // The whole text must be consumed: "12z" stops at z and fails, while "0x1F" with max 255 gives
    // 31.
    return errno == 0 && *end == '\0' && value <= max;
}

// "a,b,c": exactly `count` bytes.
bool ParseBytes(const std::string& text, std::size_t count, std::vector<std::uint8_t>& bytes) {
    // Cleared first, so bytes from an earlier call are not counted.
    bytes.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        unsigned long v = 0;
        // When no comma is left, comma is npos and the length covers the rest of the text. An
        // empty field, as in "1,,2" or after a trailing comma, fails ParseNumber.
        if (!ParseNumber(text.substr(start, comma - start), 255, v)) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // The count is checked only at the end: "1,4" for --versions parses both bytes and then fails
    // here.
    return bytes.size() == count;
}

}  // namespace

const char* UsageText() {
    return "usage: kbdsim --socket PATH [options]\n"
           "Serves a simulated keyboard on a UNIX socket; programs find it when\n"
           "KBDSIM_SOCKET names the socket.\n"
           "\n"
           "  --socket PATH          serve the simulated device on this socket\n"
           "  --trace FILE           log every report: <seconds> <OUT|IN> <128 hex digits>\n"
           "  --versions HW,FW,BL    version bytes of the keyboard (default 1,4,1)\n"
           "  --boot-loader          start as the boot loader\n"
           "  --music MSVER,BANDS,SCALE,MODE\n"
           "                         music mode: version, band count, level scale,\n"
           "                         report mode (default 0x01,22,20,0)\n"
           "  --phycfg FILE          hardware description from a *.PhyCfg file\n"
           "  --keys 104|108         built-in layout (default 108)\n"
           "  --leds rgb|single|single8|none\n"
           "                         switch LEDs of the built-in description (default rgb)\n"
           "  --no-buzzer            built-in description without a buzzer\n"
           "  --pace                 one report per millisecond each way\n"
           "faults:\n"
           "  --unplug-after N       unplug once N reports have passed (either way)\n"
           "  --replug-after MS      come back MS milliseconds after an unplug\n"
           "  --fail-writes          every write fails\n"
           "  --drop-reply           the first reply is not sent\n"
           "  --truncate-reply       the first reply loses its last report\n"
           "  --neighbour-block      the first read of a layer, macro group or picture\n"
           "                         is answered with its neighbour's block\n"
           "  --unsolicited CODE,MS  every MS milliseconds send, unasked, the reply to\n"
           "                         a request CODE (0: a flood, as fast as the host reads)\n"
           "Numbers are decimal or 0x hexadecimal.\n";
}

bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the following argument and advances i past it, so a value is never read again as
        // an option. At the end of the list it fails with a message naming the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        std::vector<std::uint8_t> bytes;
        unsigned long n = 0;
        // Help does not stop the loop, so later arguments are still checked and can still fail.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--socket") {
            if (!value(o.socketPath))
                return false;
        } else if (arg == "--trace") {
            if (!value(o.sim.tracePath))
                return false;
        } else if (arg == "--phycfg") {
            if (!value(o.phyCfgPath))
                return false;
        } else if (arg == "--versions") {
            if (!value(v))
                return false;
            if (!ParseBytes(v, 3, bytes)) {
                error = "--versions takes HW,FW,BL: three bytes";
                return false;
            }
            // An option given twice keeps its last value.
            o.sim.model.versions = {bytes[0], bytes[1], bytes[2]};
        } else if (arg == "--music") {
            if (!value(v))
                return false;
            // The band count is capped at 22, the same limit MusicMode applies to band-level
            // frames.
            if (!ParseBytes(v, 4, bytes) || bytes[1] > 22) {
                error = "--music takes MSVER,BANDS,SCALE,MODE: four bytes, at most 22 bands";
                return false;
            }
            o.sim.model.music = {bytes[0], bytes[1], bytes[2], bytes[3]};
        } else if (arg == "--boot-loader") {
            o.sim.model.startMode = Mode::BootLoader;
        } else if (arg == "--pace") {
            o.sim.pace = true;
        } else if (arg == "--keys") {
            if (!value(v))
                return false;
            if (v != "104" && v != "108") {
                error = "--keys takes 104 or 108";
                return false;
            }
            o.variant.extraKeys = v == "108";
        } else if (arg == "--leds") {
            if (!value(v))
                return false;
            if (v == "rgb")
                o.variant.leds = SwitchLeds::Rgb;
            else if (v == "single")
                o.variant.leds = SwitchLeds::SingleColour;
            else if (v == "single8")
                o.variant.leds = SwitchLeds::SingleColour8Bit;
            else if (v == "none")
                o.variant.leds = SwitchLeds::None;
            else {
                error = "--leds takes rgb, single, single8 or none";
                return false;
            }
        } else if (arg == "--no-buzzer") {
            o.variant.buzzer = false;
        } else if (arg == "--unplug-after") {
            if (!value(v))
                return false;
            // Zero is refused because the simulator counts down only from a value above 0, so 0
            // would never unplug. The cap of 2^30 fits every field these numbers are cast to.
            if (!ParseNumber(v, 1UL << 30, n) || n == 0) {
                error = "--unplug-after takes a number of reports above 0";
                return false;
            }
            o.sim.faults.unplugAfterReports = static_cast<long>(n);
        } else if (arg == "--replug-after") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, 1UL << 30, n)) {
                error = "--replug-after takes milliseconds";
                return false;
            }
            o.sim.faults.replugAfterMs = static_cast<int>(n);
        } else if (arg == "--fail-writes") {
            o.sim.faults.failWrites = true;
        } else if (arg == "--drop-reply") {
            o.sim.faults.dropNextReply = true;
        } else if (arg == "--unsolicited") {
            if (!value(v))
                return false;
            // Split at the first comma: the code before it must be a byte, and the milliseconds
            // after it any number up to 2^30, where 0 means a flood.
            const std::size_t comma = v.find(',');
            unsigned long code = 0;
            if (comma == std::string::npos || !ParseNumber(v.substr(0, comma), 255, code) ||
                !ParseNumber(v.substr(comma + 1), 1UL << 30, n)) {
                error = "--unsolicited takes CODE,MS: a request code and milliseconds";
                return false;
            }
            o.sim.faults.unsolicitedCode = static_cast<std::uint8_t>(code);
            o.sim.faults.unsolicitedEveryMs = static_cast<int>(n);
        } else if (arg == "--truncate-reply") {
            o.sim.faults.truncateNextReply = true;
        } else if (arg == "--neighbour-block") {
            o.sim.faults.neighbourNextRead = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Only --help lets the socket be left out.
    if (!o.help && o.socketPath.empty()) {
        error = "--socket PATH is required";
        return false;
    }
    // Built last from the variant, after every flag that changes it has been read.
    o.sim.model.hwConfig = BuildHwConfigImage(o.variant);
    return true;
}

}  // namespace kbdsim
