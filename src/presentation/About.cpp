/*
 * Puts together the program's own lines about itself from the catalogue's texts and two values
 * fixed at build time. AboutLines chooses the lines by front end and asks StatementAddress to turn
 * the page's address into that of the statement beside it. An empty string means "no address"
 * throughout, and AboutLines then picks a text that does without one.
 */
#include "About.h"

#include "AboutBuild.h"
#include "Texts.h"

#include <algorithm>

namespace presentation {

using texts::Text;

std::string ProgramVersion() {
    return TYNGDLEK_ABOUT_VERSION;
}

std::string BuiltSourceAddress() {
    return TYNGDLEK_ABOUT_SOURCE_URL;
}

std::string StatementAddress(std::string_view pageAddress) {
    std::string_view page = pageAddress.substr(0, pageAddress.find_first_of("?#"));
    std::size_t scheme = std::string_view::npos;
    for (std::string_view web : {"https://", "http://"}) {
        if (page.substr(0, web.size()) == web) {
            scheme = web.size();
        }
    }
    // The scheme is matched in lower case only, and an address with nothing after it counts as
    // none.
    if (scheme == std::string_view::npos || page.size() == scheme) {
        return {};
    }
    const std::size_t slash = page.find('/', scheme);
    if (slash == std::string_view::npos) {
        return std::string(page) + "/tillganglighet.html";
    }
    // The last part of the path names the page's file when it has a point (index.html),
    // otherwise the page's folder.
    std::string_view last = page.substr(page.rfind('/') + 1);
    // For /a/index.html the last part has a point, so /a remains and gets its slash back below.
    // For /a/ the last part is empty, so the whole is kept and no second slash is added.
    std::string folder(last.find('.') == std::string_view::npos ? page
                                                                : page.substr(0, page.rfind('/')));
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + "tillganglighet.html";
}

std::string AboutLines(AboutFor where, std::string_view sourceAddress,
                       std::string_view pageAddress) {
    // The window's texts are broken by hand at a reading width; the page's flow in their box.
    std::string lines;
    // Parts the texts by one line end, with none before the first.
    const auto add = [&lines, where](std::string line) {
        if (where == AboutFor::Page) {
            std::replace(line.begin(), line.end(), '\n', ' ');
        }
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += line;
    };
    if (where == AboutFor::Page) {
        add(texts::Fill(Text::AboutVersion, {ProgramVersion()}));
    }
    add(std::string(texts::Swedish(Text::AboutLicence)));
    add(sourceAddress.empty() ? std::string(texts::Swedish(Text::AboutSourceUnpublished))
                              : texts::Fill(Text::AboutSource, {sourceAddress}));
    if (where == AboutFor::Window) {
        const std::string statement = StatementAddress(pageAddress);
        add(statement.empty() ? std::string(texts::Swedish(Text::AboutStatementOnPage))
                              : texts::Fill(Text::AboutStatementAt, {statement}));
    }
    return lines;
}

} // namespace presentation
