#include "IntConvert.h"

#include "IntegerField.h"
#include "TextOf.h"

#include <string_view>

// The fields' reading rules live in the presentation room, where the browser page finds them too.
std::optional<std::int32_t> ReadInteger(const QString& text) {
    // Every accepted character is ASCII, so UTF-8 keeps the verdict: any other character
    // becomes bytes of 0x80 and above, which fail.
    const QByteArray utf8 = text.toUtf8();
    return presentation::ReadInteger(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString NotAnIntegerText(const QString& text) {
    return qText(texts::Text::NotAnInteger).arg(text);
}
