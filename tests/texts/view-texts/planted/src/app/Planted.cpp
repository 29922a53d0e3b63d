// Texts written in a view: each line the finder must report is in expected.txt.
#include "Planted.h"
#include "Höjd.h"

void Planted::build() {
    pauseButton->setText(QStringLiteral("Paus"));
    heightCaption->setText(QStringLiteral("Höjd ="));
    copyButton->setText(QStringLiteral("&Kopiera"));
    okButton->setText(QStringLiteral("OK"));
    saveFormat = QStringLiteral("CSV (*.csv)");
    question = QStringLiteral("Vill du "
                              "spara?");
    missing = QStringLiteral("%1 finns inte.");
    bareWord = "Tyngdlek";
    lowerCase = QStringLiteral("meter över marken");
    // Not these: a comment's "Fortsätt", an object name, a font, a settings key, a resource,
    // a character, a lower-case key, the catalogue's own name.
    /* Neither "Stäng" in a block comment. */
    setObjectName(QStringLiteral("PauseButton"));
    QFont font(QStringLiteral("Tahoma"));
    QSettings settings(QStringLiteral("Tyngdlek"), QStringLiteral("Tyngdlek"));
    ball->setPicture(QStringLiteral(":/pictures/Ball.bmp"));
    const char separator = 'A';
    const QString key = QStringLiteral("dela/sidans-adress");
    label->setText(qText(texts::Text::PauseButton));
}
