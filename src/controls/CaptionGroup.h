// A group box that shows its CaptionText in a gradient strip across its top edge.
#pragma once

#include <QGroupBox>

class TPanelCaption;

class TCaptionGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString CaptionText READ CaptionText WRITE setCaptionText)

public:
    explicit TCaptionGroup(QWidget* parent = nullptr);

    QString CaptionText() const;
    void setCaptionText(const QString& text);
    TPanelCaption* captionPanel() const;
};
