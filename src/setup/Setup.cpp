/*
 * Turns a link's query into settings, and a model's settings back into a query. ReadSetupText
 * decodes the text into values, refusals and unknown names; ApplySetup hands the values to the
 * model and collects what it refuses; SetupMessage joins the complaints of both into one text. The
 * other way, CurrentSetup reads the model and SetupQuery writes it out in names and words that
 * ReadSetupText accepts, so those two must change together. A refused value costs its own setting,
 * and the rest are still used.
 */
#include "Setup.h"

#include "Bodies.h"
#include "Texts.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace setup {
namespace {

// The scale's unit as a link's messages write it.
constexpr std::string_view ScaleUnit = texts::Swedish(texts::Text::ScaleUnitWords);

// --- Text ---------------------------------------------------------------------------------

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No hexadecimal digit; decoded relies on the negative value to leave such a '%' alone.
    return -1;
}

// A query's part with its escapes decoded; a '%' without two hexadecimal digits stays as it is.
std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Queries write a space as '+'; a real plus sign has to arrive as "%2B".
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%C3" gives 12 * 16 + 3 = 195, one byte. A letter such as "ö" takes two escapes, and
            // its bytes join up again in out.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The next code point of UTF-8 text at i, or U+FFFD for a byte that starts none (one byte is
// then taken).
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(i);
    int length = 1;
    char32_t c = first;
    if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        c = first & 0x07u;
    } else if (first >= 0xE0) {
        length = 3;
        c = first & 0x0Fu;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        c = first & 0x1Fu;
    } else if (first >= 0x80) {
        ++i;
        return U'\uFFFD';
    }
    if (length > 1) {
        // The text ends inside the sequence. Only the first byte is taken, so the loop in shown
        // still advances and reads the rest by itself.
        if (i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            return U'\uFFFD';
        }
        for (int k = 1; k < length; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            // A following byte must have the form 10xxxxxx. If it does not, it may start a
            // character of its own, so it is not swallowed.
            if ((next & 0xC0u) != 0x80u) {
                ++i;
                return U'\uFFFD';
            }
            // Each following byte adds six bits: for "ö", C3 B6, c starts as 3 and becomes 3 * 64
            // + 54 = 246, U+00F6.
            c = (c << 6) | (next & 0x3Fu);
        }
        // The smallest code point that needs this many bytes. E0 80 80 would give 0, below 0x800,
        // and is refused as an overlong form; surrogates and values above U+10FFFF are refused as
        // well.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            ++i;
            return U'\uFFFD';
        }
    }
    i += static_cast<std::size_t>(length);
    return c;
}

// The reverse of nextCodePoint: U+00F6 gives C0 | 3 and 80 | 36 (hexadecimal), the bytes C3 B6. It
// checks no range, so c must be at most U+10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Control characters and the marks that turn the direction of text around cannot be seen and
// could make a message say something else than it does.
bool hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// A text from a link as a message may show it: what cannot be seen or is no UTF-8 becomes
// U+FFFD, and after 40 characters it is cut with an ellipsis.
std::string shown(std::string_view text) {
    constexpr int MostShown = 40;
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before the next character is read, so a text of exactly 40 characters gets no
        // ellipsis. Code points are counted, not bytes.
        if (count == MostShown) {
            out += "…";
            break;
        }
        const char32_t c = nextCodePoint(text, i);
        appendUtf8(out, hidden(c) ? U'\uFFFD' : c);
        ++count;
    }
    return out;
}

// A whole number written with decimal digits and an optional '-', saturated to the 64-bit
// range; anything else is no number.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // Catches the empty text and a lone "-". A '+', a blank or a decimal separator fails the digit
    // test too.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when the number is too large, so without this line a
        // huge number would read as 0.
        value = std::numeric_limits<std::int64_t>::max();
    }
    // Cannot overflow: value is never negative, so the lowest result is -9223372036854775807.
    return negative ? -value : value;
}

// ASCII letters and Å, Ä, Ö in lower case, for names typed by hand.
std::string folded(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xC3' && i + 1 < out.size()) {
            // In UTF-8 these capitals are C3 followed by a second byte, and the small letter's
            // second byte is 0x20 higher: Å is C3 85, å is C3 A5. The length stays the same, so
            // the text can be changed in place.
            const char next = out[i + 1];
            if (next == '\x85' || next == '\x84' || next == '\x96') { // Å Ä Ö
                out[i + 1] = static_cast<char>(next + 0x20);
            }
        }
    }
    return out;
}

constexpr std::string_view Hypothetical = " (hypotetiskt)";

// The body's list text without " (hypotetiskt)": what a link writes.
std::string_view shortName(std::string_view name) {
    // Requiring a longer name keeps the result from becoming empty.
    if (name.size() > Hypothetical.size() && name.ends_with(Hypothetical)) {
        name.remove_suffix(Hypothetical.size());
    }
    return name;
}

// The body named by its list text (with or without " (hypotetiskt)", in any case) or by its
// number in the list.
std::optional<int> bodyNamed(std::string_view value) {
    // A value that reads as a number is never tried as a name, so a number outside the list finds
    // no body. The range is tested in 64 bits, before the cast to int could cut the number.
    if (const auto number = wholeNumber(value)) {
        if (*number >= 0 && *number < static_cast<std::int64_t>(Bodies.size())) {
            return static_cast<int>(*number);
        }
        return std::nullopt;
    }
    const std::string wanted = folded(value);
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        // Both sides are folded, so case does not matter; the first match in the list wins.
        if (wanted == folded(Bodies[i].Name) || wanted == folded(shortName(Bodies[i].Name))) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Builds one refusal sentence from the setting's name, the value as given with its unit, and the
// reason. The value goes through shown because it may come straight from a link.
std::string refusal(std::string_view name, std::string_view value, std::string_view unit,
                    std::string_view why) {
    std::string given = shown(value);
    if (!unit.empty()) {
        given += ' ';
        given += unit;
    }
    return texts::Fill(texts::Text::LinkValueRefused, {name, given, why});
}

// The model's refusal as the second half of a sentence about the link: "Orimligt värde.
// Massan måste vara mer än 0 kg." becomes "massan måste vara mer än 0 kg".
std::string because(std::string_view message) {
    const std::string Opening = texts::Fill(texts::Text::UnreasonableValue, {""});
    if (message.starts_with(Opening)) {
        message.remove_prefix(Opening.size());
    }
    if (message.ends_with('.')) {
        message.remove_suffix(1);
    }
    std::string out(message);
    // The message may be empty once its opening and full stop are gone, and front() needs a
    // character.
    if (!out.empty() && out.front() >= 'A' && out.front() <= 'Z') {
        out.front() = static_cast<char>(out.front() - 'A' + 'a');
    }
    return out;
}

// The two word lists must not overlap. A value in neither is how ReadSetupText tells a mistake
// from a plain no.
bool yes(std::string_view value) {
    return value == "ja" || value == "Ja" || value == "JA" || value == "1" || value == "sant";
}
bool no(std::string_view value) {
    return value == "nej" || value == "Nej" || value == "NEJ" || value == "0" || value == "falskt";
}

// --- Writing ------------------------------------------------------------------------------

void appendEncoded(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Unsigned, so that c >> 4 below is an index from 0 to 15 also for bytes from 0x80 up.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        // Other bytes are escaped one at a time: "ö" becomes "%C3%B6", a space "%20" and a plus
        // "%2B", which decoded turns back into the same bytes.
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
}

// An empty value writes the name alone, as in "paus". The name is not encoded, so it must consist
// of plain characters.
void appendPair(std::string& out, std::string_view name, std::string_view value) {
    if (!out.empty()) {
        out += '&';
    }
    out += name;
    if (!value.empty()) {
        out += '=';
        appendEncoded(out, value);
    }
}

} // namespace

// Splits the query at '&' and each part at its first '=', then sorts the parts by name.
// "massa=5&x=1" sets massKg to 5 and lists "x" as unknown. Ranges are not judged here, apart from
// the body's: the numbers and the height go to the model in ApplySetup.
ReadSetup ReadSetupText(std::string_view text) {
    // A whole address: only its query counts.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        // Cut before the '?' is looked for, since a '?' behind the '#' belongs to the fragment.
        text = text.substr(0, hash);
    }
    // Without a '?' the whole text is taken as the query, so a bare "massa=5" can be read too.
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        text = text.substr(question + 1);
    }
    ReadSetup read;
    Setup& s = read.setup;
    std::vector<std::string> seen;
    std::size_t from = 0;
    // After the last part from becomes size() + 1, which ends the loop. An empty text or a
    // trailing '&' gives an empty part, which is skipped.
    while (from <= text.size()) {
        std::size_t to = text.find('&', from);
        if (to == std::string_view::npos) {
            to = text.size();
        }
        const std::string_view part = text.substr(from, to - from);
        from = to + 1;
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        // Decoding waits until the part has been split, so an escaped '&' or '=' stays within its
        // name or value. Without a '=' the whole part is the name.
        const std::string name = decoded(part.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? std::string() : decoded(part.substr(equals + 1));
        std::string key = folded(name);
        // Both spellings become one key before the duplicate check, so "höjd" and "hojd" in the
        // same link count as a repetition. folded has already made "HÖJD" into "höjd".
        if (key == "höjd") {
            key = "hojd";
        }
        const bool known = key == "kropp" || key == "studsfaktor" || key == "massa" ||
                           key == "skala" || key == "hojd" || key == "paus" || key == "diagram" ||
                           key == "tempo" || key == "helskarm" || key == "helskärm";
        if (!known) {
            read.unknown.push_back(shown(name));
            continue;
        }
        if (key == "helskärm") {
            key = "helskarm";
        }
        // The first occurrence counts, even if its value is refused; later ones are reported and
        // ignored.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            read.refusals.push_back(texts::Fill(texts::Text::LinkNameTwice, {key}));
            continue;
        }
        seen.push_back(key);

        if (key == "kropp") {
            s.body = bodyNamed(value);
            if (!s.body) {
                read.refusals.push_back(
                    refusal("kropp", value, "", texts::Swedish(texts::Text::LinkNoSuchBody)));
            }
        } else if (key == "studsfaktor" || key == "massa" || key == "skala") {
            // A number too large for 64 bits arrives here saturated, not refused, and is left for
            // the model to judge.
            const std::optional<std::int64_t> number = wholeNumber(value);
            const std::string_view unit = key == "studsfaktor" ? "%"
                                          : key == "massa"     ? "kg"
                                                               : ScaleUnit;
            if (!number) {
                read.refusals.push_back(
                    refusal(key, value, unit, texts::Swedish(texts::Text::LinkNotWholeNumber)));
            } else if (key == "studsfaktor") {
                s.bouncePercent = number;
            } else if (key == "massa") {
                s.massKg = number;
            } else {
                s.scalePpm = number;
            }
        } else if (key == "hojd") {
            // Kept as text; ApplySetup passes it to the model, which reads the number.
            s.height = value;
        } else if (key == "tempo") {
            const std::string tempo = folded(value);
            if (tempo == "normal" || tempo == "1") {
                s.tempo = model::Tempo::Normal;
            } else if (tempo == "sakta" || tempo == "1/4") {
                s.tempo = model::Tempo::Quarter;
            } else if (tempo == "mycket-sakta" || tempo == "mycket sakta" || tempo == "1/10") {
                s.tempo = model::Tempo::Tenth;
            } else {
                read.refusals.push_back(
                    refusal("tempo", value, "", "skriv normal, sakta eller mycket-sakta"));
            }
        } else if (key == "paus" || key == "diagram") {
            bool& flag = key == "paus" ? s.paused : s.diagram;
            // The name alone means yes. A no leaves the flag as the new Setup had it.
            if (value.empty() || yes(value)) {
                flag = true;
            } else if (!no(value)) {
                read.refusals.push_back(refusal(key, value, "", "skriv ja eller nej"));
            }
        } else { // helskarm
            // Unlike the two flags above, this needs a written answer: fullScreen can be on, off
            // or not mentioned, and a bare name is refused.
            if (yes(value)) {
                s.fullScreen = true;
            } else if (no(value)) {
                s.fullScreen = false;
            } else {
                read.refusals.push_back(refusal("helskarm", value, "", "skriv ja eller nej"));
            }
        }
    }
    return read;
}

// Writes the settings that are present in a fixed order, without a leading '?'. A Setup with just
// massKg 5 and paused gives "massa=5&paus".
std::string SetupQuery(const Setup& setup) {
    std::string out;
    // An index outside the list is left out, as it has no name to write.
    if (setup.body && *setup.body >= 0 && *setup.body < static_cast<int>(Bodies.size())) {
        appendPair(out, "kropp", shortName(Bodies[static_cast<std::size_t>(*setup.body)].Name));
    }
    if (setup.bouncePercent) {
        appendPair(out, "studsfaktor", std::to_string(*setup.bouncePercent));
    }
    if (setup.massKg) {
        appendPair(out, "massa", std::to_string(*setup.massKg));
    }
    if (setup.scalePpm) {
        appendPair(out, "skala", std::to_string(*setup.scalePpm));
    }
    if (setup.height) {
        appendPair(out, "hojd", *setup.height);
    }
    // Normal tempo is left out of the link; any other than Quarter is written as "mycket-sakta".
    if (setup.tempo && *setup.tempo != model::Tempo::Normal) {
        appendPair(out, "tempo", *setup.tempo == model::Tempo::Quarter ? "sakta" : "mycket-sakta");
    }
    if (setup.paused) {
        appendPair(out, "paus", "");
    }
    if (setup.diagram) {
        appendPair(out, "diagram", "");
    }
    if (setup.fullScreen) {
        appendPair(out, "helskarm", *setup.fullScreen ? "ja" : "nej");
    }
    return out;
}

// Reads the model without changing it. diagram and fullScreen are not set here.
Setup CurrentSetup(const model::ProgramModel& model) {
    Setup s;
    s.body = model.body();
    s.bouncePercent = model.bouncePercent();
    s.massKg = model.massKg();
    s.scalePpm = model.scalePpm();
    // Positions grow downwards, so a ball above its resting place has the smaller top; one below
    // it counts as height 0.
    const std::int64_t above = std::max<std::int64_t>(0, model.restingTop() - model.ballTop());
    const Extended metres = PTM(model.state(), static_cast<Extended>(above));
    // Rounds down to whole hundredths, so 1.257 m becomes 125 and the link never names a greater
    // height than the converted one.
    const auto hundredths = static_cast<std::int64_t>(ext::floor(metres * 100.0_ext));
    std::string height = std::to_string(hundredths / 100);
    // Writes no needless zeros: 200 gives "2", 150 gives "1.5" and 105 gives "1.05". The separator
    // is a point, whatever the model's decimal separator is.
    if (hundredths % 100 != 0) {
        const std::int64_t rest = hundredths % 100;
        height += '.';
        height += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) {
            height += static_cast<char>('0' + rest % 10);
        }
    }
    s.height = height;
    s.paused = model.started() && !model.running();
    // An unset tempo stands for the normal one, which SetupQuery would leave out anyway.
    if (model.tempo() != model::Tempo::Normal) {
        s.tempo = model.tempo();
    }
    return s;
}

// Applies the settings that are present and returns a sentence for each refusal. The drop comes
// last, when scale, body, bounce, mass and tempo are in place. paused, diagram and fullScreen are
// not applied here.
std::vector<std::string> ApplySetup(model::ProgramModel& model, const Setup& setup) {
    std::vector<std::string> refusals;
    // A refused value leaves the setting as it was: the model's own refusal may have put the
    // field's fallback in its place.
    const auto setting = [&refusals](std::string_view name, std::int64_t wanted,
                                     std::string_view unit, auto set, auto get) {
        // Read before set is called, since afterwards the old value may be gone.
        const std::int64_t before = get();
        const model::SettingAnswer answer = set(wanted);
        if (answer.refused) {
            set(before);
            refusals.push_back(
                refusal(name, std::to_string(wanted), unit, because(answer.message)));
        } else if (get() != wanted) {
            // Above the field's top bound the field takes the bound, and so does the link.
            const std::string why =
                texts::Fill(texts::Text::LinkValueAboveHighest, {std::to_string(get()), unit});
            // A wanted 150 against a top bound of 100 leaves 100 in the model, so get() differs
            // from wanted and the sentence names 100 as the reason.
            refusals.push_back(refusal(name, std::to_string(wanted), unit, why));
        }
    };
    if (setup.scalePpm) {
        setting(
            "skala", *setup.scalePpm, ScaleUnit,
            [&model](std::int64_t v) { return model.setScale(v); },
            [&model] { return std::int64_t{model.scalePpm()}; });
    }
    if (setup.body) {
        // The index is not checked here; bodyNamed yields only indices within Bodies.
        model.chooseBody(*setup.body);
    }
    if (setup.bouncePercent) {
        setting(
            "studsfaktor", *setup.bouncePercent, "%",
            [&model](std::int64_t v) { return model.setBouncePercent(v); },
            [&model] { return std::int64_t{model.bouncePercent()}; });
    }
    if (setup.massKg) {
        setting(
            "massa", *setup.massKg, "kg", [&model](std::int64_t v) { return model.setMass(v); },
            [&model] { return std::int64_t{model.massKg()}; });
    }
    if (setup.tempo) {
        model.setTempo(*setup.tempo);
    }
    if (setup.height) {
        // A comma or a point, whatever the user's decimal separator is.
        std::string typed = *setup.height;
        // Works on a copy, so that a refusal quotes the height as it was written: "1,5" goes to
        // the model as "1.5".
        std::replace(typed.begin(), typed.end(), ',', '.');
        const model::DropAnswer answer = model.dropFromHeight(typed);
        if (!answer.dropped) {
            refusals.push_back(refusal("höjd", *setup.height, "m", because(answer.message)));
        }
    }
    return refusals;
}

// Puts the reading refusals first, then those from applying, then the unknown names. The result is
// empty when there is nothing to report, so a caller can test it to see whether a message is
// needed.
std::string SetupMessage(const ReadSetup& read, const std::vector<std::string>& applyRefusals) {
    std::string message;
    const auto sentence = [&message](const std::string& text) {
        if (!message.empty()) {
            message += ' ';
        }
        message += text;
    };
    for (const std::string& text : read.refusals) {
        sentence(text);
    }
    for (const std::string& text : applyRefusals) {
        sentence(text);
    }
    if (!read.unknown.empty()) {
        std::string names;
        for (std::size_t i = 0; i < read.unknown.size(); ++i) {
            if (i > 0) {
                names += ", ";
            }
            // A part such as "=5" has an empty name, which would leave a gap in the list, so a
            // describing text takes its place.
            names += read.unknown[i].empty()
                         ? std::string(texts::Swedish(texts::Text::LinkEmptyName))
                         : read.unknown[i];
        }
        sentence(texts::Fill(read.unknown.size() == 1 ? texts::Text::LinkUnknownName
                                                      : texts::Text::LinkUnknownNames,
                             {names}));
    }
    // The closing sentence about the other values makes sense only after a complaint; added
    // unconditionally, it would give a faultless link a message.
    if (!message.empty()) {
        sentence(std::string(texts::Swedish(texts::Text::LinkOtherValuesUsed)));
    }
    return message;
}

} // namespace setup
