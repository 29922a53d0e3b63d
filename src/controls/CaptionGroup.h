// A group box that shows its CaptionText in a gradient strip across its top edge instead of a
// title of its own.
#pragma once

#include "PanelCaption.h"

#include <QGroupBox>

class TCaptionGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString CaptionText READ CaptionText WRITE setCaptionText)
    // The group's own title; emptied again after every paint, so only the strip shows a caption.
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
    // Window bevel settings, kept for the layout's sake; they draw nothing.
    Q_PROPERTY(TPanelCaption::TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(TPanelCaption::TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)

public:
    explicit TCaptionGroup(QWidget* parent = nullptr);

    QString CaptionText() const { return m_captionText; }
    // Stores without comparing, then lays the strip out again; the strip repaints only when
    // the text differs.
    void setCaptionText(const QString& text);
    TPanelCaption* captionPanel() const { return m_captionPanel; }

    TPanelCaption::TBevelCut BevelInner() const { return m_bevelInner; }
    void setBevelInner(TPanelCaption::TBevelCut value) { m_bevelInner = value; }
    TPanelCaption::TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TPanelCaption::TBevelCut value) { m_bevelOuter = value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateCaption();

    TPanelCaption* m_captionPanel = nullptr;
    QString m_captionText;
    TPanelCaption::TBevelCut m_bevelInner = TPanelCaption::bvRaised;
    TPanelCaption::TBevelCut m_bevelOuter = TPanelCaption::bvLowered;
};
