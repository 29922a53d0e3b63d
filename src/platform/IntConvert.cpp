#include "IntConvert.h"

#include "IntegerField.h"

namespace {

[[noreturn]] void ThrowNotAnInteger(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(message);
}

} // namespace

// The fields' reading rules live in the presentation room, where the browser page finds them too.
std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    return presentation::ReadInteger(text);
}

std::optional<std::int32_t> TryStrToInt(const QString& text) {
    // Every accepted character is ASCII, so UTF-8 keeps the verdict: any other character
    // becomes bytes of 0x80 and above, which fail.
    const QByteArray utf8 = text.toUtf8();
    return TryStrToInt(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    ThrowNotAnInteger(text);
}

std::int32_t StrToInt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return StrToInt(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string IntToDecimal(std::int32_t value) {
    return presentation::IntegerText(value);
}

QString IntToStr(std::int32_t value) {
    return QString::fromLatin1(IntToDecimal(value));
}
