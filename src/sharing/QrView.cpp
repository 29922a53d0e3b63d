/*
 * Keeps a text and its encoded modules together: setText encodes only when the text changes, and
 * painting just scales the stored modules to the widget's current size.
 */
#include "QrView.h"

#include "TextOf.h"

#include <QPainter>

#include <algorithm>

TQrView::TQrView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrCode"));
    setAccessibleName(qText(texts::Text::QrCodeName));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TQrView::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    // Needs a name of its own because the string_view points into its buffer during the call.
    const QByteArray utf8 = text.toUtf8();
    m_code =
        share::QrCodeOf(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    update();
}

int TQrView::moduleSize() const {
    const int modules = m_code.size + 2 * share::QuietZone;
    if (m_code.size == 0) {
        return 0;
    }
    // Rounds down to whole pixels: 25 modules and the margins make 33, so 480 pixels give 14 each.
    // Below 33 pixels the floor of 1 applies and the edges are clipped.
    return std::max(1, std::min(width(), height()) / modules);
}

QSize TQrView::sizeHint() const {
    return {480, 480};
}

QSize TQrView::minimumSizeHint() const {
    return {240, 240};
}

void TQrView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int module = moduleSize();
    if (module == 0) {
        return;
    }
    const int side = (m_code.size + 2 * share::QuietZone) * module;
    // With those numbers side is 462, so left is 9 + 56 = 65.
    const int left = (width() - side) / 2 + share::QuietZone * module;
    const int top = (height() - side) / 2 + share::QuietZone * module;
    for (int y = 0; y < m_code.size; ++y) {
        for (int x = 0; x < m_code.size; ++x) {
            if (m_code.darkAt(x, y)) {
                painter.fillRect(left + x * module, top + y * module, module, module, Qt::black);
            }
        }
    }
}
