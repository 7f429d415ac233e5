/*
 * Turns the bytes of an RTF file into an RtfDocument: a list of paragraphs, each made of runs of
 * text that share one character format. ParseRtf skips an optional UTF-8 byte order mark and
 * leading white space, checks for "{\rtf", and then hands the rest to a Parser that reads the
 * bytes once from the start. The parser keeps a stack of GroupState: each "{" pushes a copy of the
 * current state and each "}" pops it, so formatting and the current destination (text, skipped, or
 * colour table) go back to those of the enclosing group. Every visible character goes through
 * Character, which appends it to the current paragraph. EndParagraph gives that paragraph the
 * paragraph format then in force and moves it into the document; \cf looks colours up in the table
 * that \colortbl built.
 */
#include "pagoret/rtf_document.h"

#include <algorithm>

#include "host/windows_1252.h"

namespace tolvane {

// A format without a list of its own answers with the shared empty list, so a null list and an
// empty list compare equal in operator==.
const std::vector<int>& RtfParagraphFormat::TabStops() const {
    static const std::vector<int> kNone;
    return tabStops ? *tabStops : kNone;
}

// Tab stops are compared by content, not by pointer, because each \tx makes a new list even when
// the stops come out the same.
bool RtfParagraphFormat::operator==(const RtfParagraphFormat& other) const {
    return align == other.align && leftIndent == other.leftIndent &&
           rightIndent == other.rightIndent && firstIndent == other.firstIndent &&
           spaceBefore == other.spaceBefore && spaceAfter == other.spaceAfter &&
           TabStops() == other.TabStops();
}

// Joins the runs' texts with nothing between them and drops their formats.
std::string RtfParagraph::Text() const {
    std::string text;
    for (const RtfRun& run : runs) {
        text += run.text;
    }
    return text;
}

namespace {

enum class Destination { kText, kSkip, kColorTable };

// What a group saves at its "{" and restores at its "}". It is small (the tab stops are
// shared), so deep nesting costs little.
struct GroupState {
    RtfCharFormat chr;
    RtfParagraphFormat para;
    // A pushed group starts as a copy of this, so a group nested inside a skipped destination is
    // skipped as well.
    Destination destination = Destination::kText;
    int unicodeSkip = 1;  // \uc: characters that stand in for each \u
};

// Parameters beyond this are nonsense in any document; clamping keeps arithmetic sane.
constexpr long kParameterLimit = 1000000;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for any other character; \' only takes its two digits when both come out 0 or more.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

class Parser {
  public:
    Parser(std::string_view bytes, RtfDocument* document) : m_bytes(bytes), m_document(document) {}

    void Run();

  private:
    // The stack is never empty while Run works: Run pushes the base state first and never pops the
    // last entry.
    GroupState& State() { return m_stack.back(); }
    void ControlWord(std::string_view word, bool hasParameter, long parameter);
    void ControlSymbol(char symbol);
    void Character(char32_t c);
    void EndParagraph();
    void ColorTableText(char c);

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    RtfDocument* m_document;
    std::vector<GroupState> m_stack;
    RtfParagraph m_paragraph;
    int m_pendingSkip = 0;  // fallback characters still to drop after a \u
    // -1 here means that the colour table entry being read has had no \red, \green or \blue yet.
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    // Indexed by \cf; nullopt stands for the default colour.
    std::vector<std::optional<std::uint32_t>> m_colors;
};

void Parser::Run() {
    // The first "{" reuses this base state instead of pushing a copy, so the outer group's "}"
    // finds only one entry and ends the parse. For "{\rtf1 a}" the stack stays at size 1
    // throughout.
    m_stack.push_back(GroupState{});
    bool started = false;
    while (m_pos < m_bytes.size()) {
        const char c = m_bytes[m_pos];
        if (c == '{') {
            ++m_pos;
            if (started) {
                m_stack.push_back(State());
            }
            started = true;
            m_pendingSkip = 0;
        } else if (c == '}') {
            ++m_pos;
            if (m_stack.size() <= 1) {
                break;  // the outer group is closed: the document ends here
            }
            m_stack.pop_back();
            m_pendingSkip = 0;
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_bytes.size()) {
                // A backslash that is the last byte is dropped.
                break;
            }
            if (!IsLetter(m_bytes[m_pos])) {
                ControlSymbol(m_bytes[m_pos++]);
                continue;
            }
            const std::size_t start = m_pos;
            // At most 32 letters are read as one control word; any letters after that are read as
            // plain text.
            while (m_pos < m_bytes.size() && IsLetter(m_bytes[m_pos]) && m_pos - start < 32) {
                ++m_pos;
            }
            const std::string_view word = m_bytes.substr(start, m_pos - start);
            bool hasParameter = false;
            bool negative = false;
            long parameter = 0;
            // A minus counts as a sign only when a digit follows; otherwise it stays in the input
            // and is read as text.
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == '-' && m_pos + 1 < m_bytes.size() &&
                IsDigit(m_bytes[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            while (m_pos < m_bytes.size() && IsDigit(m_bytes[m_pos])) {
                hasParameter = true;
                // The clamp keeps the value at 1000000 at most, so the int cast in ControlWord
                // cannot overflow; "\fs99999999" arrives as 1000000 and is then clamped to 3276.
                parameter = std::min(parameter * 10 + (m_bytes[m_pos] - '0'), kParameterLimit);
                ++m_pos;
            }
            if (negative) {
                parameter = -parameter;
            }
            // Only one space is taken as the delimiter; a second one is text.
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == ' ') {
                ++m_pos;  // the delimiter belongs to the control word
            }
            ControlWord(word, hasParameter, parameter);
        } else {
            ++m_pos;
            // Paragraphs end only at \par, \page, \sect, \row, or a backslash followed by a line
            // break.
            if (c == '\r' || c == '\n') {
                continue;  // line breaks of the RTF file itself mean nothing
            }
            // This test comes before the control byte filter, so inside a colour table only ';'
            // has any effect.
            if (State().destination == Destination::kColorTable) {
                ColorTableText(c);
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            // Other control bytes are dropped; a tab is kept as text.
            if (byte < 0x20 && c != '\t') {
                continue;
            }
            // Single bytes are read as Windows-1252.
            Character(Windows1252ToUnicode(byte));
        }
    }
    // Text after the last \par still becomes a paragraph; an empty one is not added.
    if (!m_paragraph.runs.empty()) {
        EndParagraph();
    }
}

void Parser::ColorTableText(char c) {
    if (c != ';') {
        return;
    }
    // Each ';' closes one entry. The components are cut to 8 bits and packed as 0xRRGGBB, so
    // "\red255\green128\blue0;" gives 0xFF8000, and then the next entry starts from nothing.
    if (m_red < 0) {
        m_colors.push_back(std::nullopt);  // an entry without components: the default colour
    } else {
        m_colors.push_back((static_cast<std::uint32_t>(m_red & 0xFF) << 16) |
                           (static_cast<std::uint32_t>(m_green & 0xFF) << 8) |
                           static_cast<std::uint32_t>(m_blue & 0xFF));
    }
    m_red = -1;
    m_green = 0;
    m_blue = 0;
}

void Parser::Character(char32_t c) {
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    if (State().destination != Destination::kText) {
        return;
    }
    std::string text;
    // Tab and line break are stored as raw characters; the renderer splits on them.
    if (c == '\t' || c == '\n') {
        text.push_back(static_cast<char>(c));
    } else {
        AppendUtf8(c, &text);
    }
    auto& runs = m_paragraph.runs;
    // A new run starts only when the character format changes.
    if (runs.empty() || !(runs.back().format == State().chr)) {
        runs.push_back(RtfRun{{}, State().chr});
    }
    runs.back().text += text;
}

void Parser::EndParagraph() {
    // The paragraph takes the format in force at its end, not the one it started with.
    m_paragraph.format = State().para;
    m_document->paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = RtfParagraph{};
}

void Parser::ControlSymbol(char symbol) {
    switch (symbol) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslash are shown as themselves.
            Character(static_cast<unsigned char>(symbol));
            break;
        case '\'': {
            // Without two hex digits nothing is shown, and whatever follows is read as ordinary
            // input.
            if (m_pos + 1 < m_bytes.size() && HexValue(m_bytes[m_pos]) >= 0 &&
                HexValue(m_bytes[m_pos + 1]) >= 0) {
                const int byte = HexValue(m_bytes[m_pos]) * 16 + HexValue(m_bytes[m_pos + 1]);
                m_pos += 2;
                Character(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
            }
            break;
        }
        case '~':
            Character(0x00A0);
            break;
        case '_':
            Character(0x2011);
            break;
        // Only the current group is marked, so the destination is skipped until its "}".
        case '*':
            State().destination = Destination::kSkip;
            break;
        // A backslash before a raw line break ends the paragraph, as \par does.
        case '\r':
        case '\n':
            if (State().destination == Destination::kText) {
                EndParagraph();
            }
            break;
        default:
            break;  // \- (optional hyphen), \: and the like show nothing
    }
}

void Parser::ControlWord(std::string_view word, bool hasParameter, long parameter) {
    GroupState& state = State();
    const int value = static_cast<int>(parameter);
    // A bare \b turns bold on; \b0 turns it off.
    const bool on = !hasParameter || parameter != 0;

    // Skipping these is set on the group's state, so the "}" that closes the group restores the
    // earlier destination.
    if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict" ||
        word == "object" || word == "header" || word == "footer" || word == "headerl" ||
        word == "headerr" || word == "headerf" || word == "footerl" || word == "footerr" ||
        word == "footerf" || word == "footnote" || word == "fldinst" || word == "listtable" ||
        word == "listoverridetable" || word == "revtbl" || word == "rsidtbl" ||
        word == "generator" || word == "xmlnstbl" || word == "themedata" ||
        word == "latentstyles" || word == "datastore" || word == "colorschememapping") {
        state.destination = Destination::kSkip;
        return;
    }
    if (word == "colortbl") {
        state.destination = Destination::kColorTable;
        // A new \colortbl starts the table afresh and drops any earlier entries.
        m_colors.clear();
        m_red = -1;
        m_green = 0;
        m_blue = 0;
        return;
    }
    if (state.destination == Destination::kColorTable) {
        if (word == "red") {
            m_red = value;
        } else if (word == "green") {
            m_green = value;
            // \green or \blue alone also makes the entry a colour instead of the default:
            // "\green255;" gives 0x00FF00.
            m_red = std::max(m_red, 0);
        } else if (word == "blue") {
            m_blue = value;
            m_red = std::max(m_red, 0);
        }
        return;
    }
    if (state.destination == Destination::kSkip) {
        return;
    }

    // Special characters.
    struct Special {
        const char* word;
        char32_t character;
    };
    static const Special kSpecials[] = {
        {"tab", '\t'},         {"line", '\n'},      {"bullet", 0x2022},  {"emdash", 0x2014},
        {"endash", 0x2013},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"enspace", 0x2002}, {"emspace", 0x2003}, {"qmspace", 0x2005},
        {"cell", '\t'},
    };
    // \cell maps to a tab and \row ends the paragraph, so each table row comes out as one
    // tab-separated line.
    for (const Special& special : kSpecials) {
        if (word == special.word) {
            Character(special.character);
            return;
        }
    }

    if (word == "par" || word == "page" || word == "sect" || word == "row") {
        EndParagraph();
    } else if (word == "pard") {
        // Also drops the tab stop list, leaving it null.
        state.para = RtfParagraphFormat{};
    } else if (word == "plain") {
        state.chr = RtfCharFormat{};
    } else if (word == "b") {
        state.chr.bold = on;
    } else if (word == "i") {
        state.chr.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "uldash" || word == "ulth") {
        state.chr.underline = on;
    } else if (word == "ulnone") {
        state.chr.underline = false;
    } else if (word == "fs") {
        // Sizes outside 1 to 1638 points are nonsense; keep the document readable.
        state.chr.fontSize = hasParameter ? std::clamp(value, 2, 3276) : 24;
    } else if (word == "cf") {
        // \cf0 and any index past the table give the default colour; the lookup happens when \cf
        // is read, so a table that comes later does not count.
        state.chr.color = (value > 0 && static_cast<std::size_t>(value) < m_colors.size())
                              ? m_colors[static_cast<std::size_t>(value)]
                              : std::nullopt;
    } else if (word == "li") {
        state.para.leftIndent = value;
    } else if (word == "ri") {
        state.para.rightIndent = value;
    } else if (word == "fi") {
        state.para.firstIndent = value;
    } else if (word == "sb") {
        state.para.spaceBefore = value;
    } else if (word == "sa") {
        state.para.spaceAfter = value;
    } else if (word == "tx") {
        // The list is shared with the enclosing groups and earlier paragraphs: a new list
        // takes its place.
        const std::vector<int>& stops = state.para.TabStops();
        // Stops beyond kRtfMaxTabStops are ignored. Because a copy is extended, enclosing groups
        // and earlier paragraphs keep their own list.
        if (stops.size() < kRtfMaxTabStops) {
            auto more = std::make_shared<std::vector<int>>(stops);
            more->push_back(value);
            state.para.tabStops = std::move(more);
        }
    } else if (word == "ql") {
        state.para.align = RtfAlign::kLeft;
    } else if (word == "qc") {
        state.para.align = RtfAlign::kCenter;
    } else if (word == "qr") {
        state.para.align = RtfAlign::kRight;
    } else if (word == "qj") {
        state.para.align = RtfAlign::kJustify;
    } else if (word == "uc") {
        state.unicodeSkip = std::clamp(value, 0, 10);
    } else if (word == "u") {
        const long code = parameter < 0 ? parameter + 65536 : parameter;
        Character(static_cast<char32_t>(std::clamp(code, 0L, 0xFFFFL)));
        m_pendingSkip = state.unicodeSkip;
    }
}

}  // namespace

// The document is cleared first, so after kNotRtf it is empty. Once the header matches, the result
// is kOk even for input that is cut short.
RtfStatus ParseRtf(std::string_view bytes, RtfDocument* document) {
    *document = RtfDocument{};
    std::size_t start = 0;
    // A UTF-8 byte order mark is skipped.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        start = 3;
    }
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                    bytes[start] == '\r' || bytes[start] == '\n')) {
        ++start;
    }
    if (bytes.substr(start, 5) != "{\\rtf") {
        return RtfStatus::kNotRtf;
    }
    // The parser's input starts at the outer "{".
    Parser parser(bytes.substr(start), document);
    parser.Run();
    return RtfStatus::kOk;
}

}  // namespace tolvane
