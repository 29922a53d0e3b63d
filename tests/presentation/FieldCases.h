// The whole-number fields' cases (field-cases.json beside this file), read for the C++ tests:
// the field rules' own test, the desktop field's and the real window's run the same cases, and
// the page's test reads the same file. The reader takes the JSON that file is written in
// (objects, arrays, strings, integers, true and false) and fails loudly on anything else.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef TYNGDLEK_FIELD_CASES
#error "TYNGDLEK_FIELD_CASES must name field-cases.json"
#endif

namespace fieldcases {

// One thing a pupil does: types characters (one key each), presses a key ("Up", "Down",
// "Backspace", "Delete") or pastes a text over the selection.
struct Action {
    enum class Kind { Type, Key, Paste } kind;
    std::string text;
};

struct Bounds {
    std::int32_t min = 0;
    std::int32_t max = 0;
    int maxLength = 0;
};

struct Case {
    std::string what;
    std::string field; // "bounce" or "mass"
    Bounds bounds;
    std::string start;
    bool select = false;
    std::vector<Action> actions;
    std::string shown;
    std::vector<std::string> reported;
    // Where the window answers with a refusal: its message and the text shown after it.
    std::optional<std::string> message;
    std::string windowShown;
};

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.field << ": " << c.what;
}

// A test name for a case: its field, its number and its words.
inline std::string TestName(const Case& c, std::size_t index) {
    std::string name = c.field + "_" + std::to_string(index) + "_";
    for (const char ch : c.what) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

// The values a field reported, as the table lists them: each one differing from the text
// before it (a field that reports a value twice over, or a value it already showed, has told
// its owner nothing new).
inline std::vector<std::string> NewValues(const std::string& start,
                                          const std::vector<std::string>& reports) {
    std::vector<std::string> values;
    std::string before = start;
    for (const std::string& report : reports) {
        if (report != before) {
            values.push_back(report);
            before = report;
        }
    }
    return values;
}

namespace detail {

struct Value {
    enum class Type { Object, Array, String, Number, Bool } type = Type::Bool;
    std::map<std::string, Value> object;
    std::vector<Value> array;
    std::string string;
    std::int64_t number = 0;
    bool boolean = false;

    const Value& at(const std::string& key) const {
        const auto it = object.find(key);
        if (type != Type::Object || it == object.end()) {
            throw std::runtime_error("field cases: no \"" + key + "\"");
        }
        return it->second;
    }
    bool has(const std::string& key) const { return object.count(key) != 0; }
    const std::string& str() const {
        if (type != Type::String) {
            throw std::runtime_error("field cases: a string expected");
        }
        return string;
    }
};

class Reader {
public:
    explicit Reader(std::string text) : m_text(std::move(text)) {}

    Value document() {
        Value value = read();
        skipBlanks();
        if (m_pos != m_text.size()) {
            fail("text after the document");
        }
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("field cases, at " + std::to_string(m_pos) + ": " + what);
    }
    void skipBlanks() {
        while (m_pos < m_text.size() &&
               std::string(" \t\r\n").find(m_text[m_pos]) != std::string::npos) {
            ++m_pos;
        }
    }
    bool take(char c) {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) {
            fail(std::string("'") + c + "' expected");
        }
    }
    std::string readString() {
        expect('"');
        std::string out;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c == '\\') {
                if (m_pos >= m_text.size()) {
                    fail("unfinished escape");
                }
                c = m_text[m_pos++];
                if (c == 'b') {
                    c = '\b';
                } else if (c == 'n') {
                    c = '\n';
                } else if (c != '"' && c != '\\' && c != '/') {
                    fail("an escape the table does not use");
                }
            }
            out += c;
        }
        expect('"');
        return out;
    }
    Value read() {
        Value value;
        skipBlanks();
        if (m_pos >= m_text.size()) {
            fail("unexpected end");
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            value.type = Value::Type::Object;
            ++m_pos;
            if (!take('}')) {
                do {
                    skipBlanks();
                    std::string key = readString();
                    expect(':');
                    value.object[key] = read();
                } while (take(','));
                expect('}');
            }
        } else if (c == '[') {
            value.type = Value::Type::Array;
            ++m_pos;
            if (!take(']')) {
                do {
                    value.array.push_back(read());
                } while (take(','));
                expect(']');
            }
        } else if (c == '"') {
            value.type = Value::Type::String;
            value.string = readString();
        } else if (m_text.compare(m_pos, 4, "true") == 0 ||
                   m_text.compare(m_pos, 5, "false") == 0) {
            value.type = Value::Type::Bool;
            value.boolean = c == 't';
            m_pos += value.boolean ? 4 : 5;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.type = Value::Type::Number;
            std::size_t used = 0;
            value.number = std::stoll(m_text.substr(m_pos), &used);
            m_pos += used;
        } else {
            fail("a value expected");
        }
        return value;
    }

    std::string m_text;
    std::size_t m_pos = 0;
};

inline std::vector<std::string> Strings(const Value& array) {
    std::vector<std::string> out;
    for (const Value& item : array.array) {
        out.push_back(item.str());
    }
    return out;
}

} // namespace detail

// Every case of the table, in its order; a table that cannot be read throws.
inline std::vector<Case> All() {
    std::ifstream file(TYNGDLEK_FIELD_CASES, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string("cannot read ") + TYNGDLEK_FIELD_CASES);
    }
    std::ostringstream text;
    text << file.rdbuf();
    const detail::Value document = detail::Reader(text.str()).document();

    std::map<std::string, Bounds> fields;
    for (const auto& [name, field] : document.at("fields").object) {
        fields[name] = Bounds{static_cast<std::int32_t>(field.at("min").number),
                              static_cast<std::int32_t>(field.at("max").number),
                              static_cast<int>(field.at("maxLength").number)};
    }
    std::vector<Case> cases;
    for (const detail::Value& item : document.at("cases").array) {
        Case c;
        c.what = item.at("what").str();
        c.field = item.at("field").str();
        c.bounds = fields.at(c.field);
        c.start = item.at("start").str();
        c.select = item.has("select") && item.at("select").boolean;
        for (const detail::Value& action : item.at("do").array) {
            if (action.has("type")) {
                c.actions.push_back({Action::Kind::Type, action.at("type").str()});
            } else if (action.has("key")) {
                c.actions.push_back({Action::Kind::Key, action.at("key").str()});
            } else {
                c.actions.push_back({Action::Kind::Paste, action.at("paste").str()});
            }
        }
        c.shown = item.at("shown").str();
        c.reported = detail::Strings(item.at("reported"));
        c.windowShown = c.shown;
        if (item.has("window")) {
            c.message = item.at("window").at("message").str();
            c.windowShown = item.at("window").at("shown").str();
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

} // namespace fieldcases
