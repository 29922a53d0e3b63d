// A QR code drawn as it must be read: black modules on white with the quiet zone round it,
// each module a whole number of pixels (never resampled), as large as the widget allows.
#pragma once

#include "QrCode.h"

#include <QWidget>

class TQrView : public QWidget {
    Q_OBJECT

public:
    explicit TQrView(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    const share::QrCode& code() const { return m_code; }
    // Pixels per module at the widget's size now.
    int moduleSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    share::QrCode m_code;
};
