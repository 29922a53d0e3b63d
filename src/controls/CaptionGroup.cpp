#include "CaptionGroup.h"

TCaptionGroup::TCaptionGroup(QWidget* parent) : QGroupBox(parent) {
    setTitle(QString());
    // Created first, the strip is the group's first child: it never takes the focus, and
    // controls placed in the group afterwards follow it in the tab order. Qt frees it with
    // the group.
    m_captionPanel = new TPanelCaption(this);
    m_captionPanel->setFocusPolicy(Qt::NoFocus);
    UpdateCaption();
    m_bevelInner = TPanelCaption::bvRaised;
    m_bevelOuter = TPanelCaption::bvLowered;
}

void TCaptionGroup::setCaptionText(const QString& text) {
    m_captionText = text;
    UpdateCaption();
}

void TCaptionGroup::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    UpdateCaption();
}

void TCaptionGroup::UpdateCaption() {
    // Each assignment does nothing when nothing changes, so running this after every paint
    // comes to rest without further painting.
    setTitle(QString());
    m_captionPanel->setGeometry(0, 0, width(), TPanelCaption::kHeight);
    m_captionPanel->setCaptionText(m_captionText);
}
