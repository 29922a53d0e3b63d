// Shows the program's own controls as the side panel places them: three captioned groups and
// the two integer fields, on a panel in the button face colour.
#include "CaptionGroup.h"
#include "Colors.h"
#include "IntegerEdit.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

namespace {

// Tahoma-compatible fonts that Wine ships, when they are there.
void RegisterTahoma() {
    const QDir fonts(QStringLiteral("/usr/share/wine/fonts"));
    for (const QString& name : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
        if (fonts.exists(name)) {
            QFontDatabase::addApplicationFont(fonts.filePath(name));
        }
    }
}

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, 16);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegisterTahoma();

    QWidget panel;
    panel.setWindowTitle(QStringLiteral("Tyngdlek - kontroller"));
    panel.setFixedSize(257, 585);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, ToQColor(clBtnFace));
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    QFont panelFont(QStringLiteral("Tahoma"));
    panelFont.setPixelSize(11);
    panel.setFont(panelFont);

    auto* properties = new TCaptionGroup(&panel);
    properties->setGeometry(16, 248, 225, 153);
    properties->setCaptionText(QStringLiteral("Bollens rörelseegenskaper"));
    const char* rows[] = {"Tid =", "Hastighet =", "Kinetisk energi =", "Höjd =", "Acceleration ="};
    for (int i = 0; i < 5; ++i) {
        AddLabel(properties, QString::fromUtf8(rows[i]), 5, 32 + 24 * i, 100);
        auto* readout = new QLabel(QStringLiteral("0,0"), properties);
        readout->setGeometry(112, 32 + 24 * i, 64, 16);
    }

    auto* pause = new QPushButton(QStringLiteral("Paus"), &panel);
    pause->setGeometry(14, 544, 75, 25);

    auto* planets = new TCaptionGroup(&panel);
    planets->setGeometry(16, 16, 225, 217);
    planets->setCaptionText(QStringLiteral("Himlakropp"));
    auto* placeholder = new QLabel(QStringLiteral("(kroppslista)"), planets);
    placeholder->setGeometry(16, 40, 120, 16);

    auto* ball = new TCaptionGroup(&panel);
    ball->setGeometry(16, 424, 225, 105);
    ball->setCaptionText(QStringLiteral("Bollens givna egenskaper"));
    AddLabel(ball, QStringLiteral("Studsfaktor ="), 27, 36, 78);
    auto* k = new TIntegerEdit(ball);
    k->setGeometry(114, 32, 49, 24);
    k->setMin(0);
    k->setMax(100);
    k->setMaxLength(3);
    k->setText(QStringLiteral("0"));
    AddLabel(ball, QStringLiteral("Massa ="), 56, 76, 49);
    auto* m = new TIntegerEdit(ball);
    m->setGeometry(114, 72, 49, 24);
    m->setMin(0);
    m->setMax(1000000000);
    m->setMaxLength(10);
    m->setText(QStringLiteral("0"));

    panel.show();
    return app.exec();
}
