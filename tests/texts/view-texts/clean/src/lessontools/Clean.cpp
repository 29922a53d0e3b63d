// A view that takes its texts from the catalogue, as every view should: "Paus" in a comment.
#include "Clean.h"

void Clean::build() {
    setObjectName(QStringLiteral("LessonActions"));
    pauseButton->setText(qText(texts::Text::PauseButton));
    QFont font(QStringLiteral("Tahoma"));
    const QString path = QStringLiteral(":/pictures/ground.bmp");
}
