// A readout looks as if it were transparent on whatever its parent paints, yet a new text
// repaints the readout alone.
#include "ReadoutLabel.h"
#include "PaintCounter.h"

#include <QGroupBox>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A parent whose face differs from pixel to pixel and follows its palette, so that a readout
// filled with one colour, or with an old face, could not pass for it.
class GradientFace : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, palette().color(QPalette::Window));
        gradient.setColorAt(1, Qt::darkBlue);
        painter.fillRect(rect(), gradient);
    }
};

// The pixels of `area` of the window as shown, and as shown without `hidden`.
std::pair<QImage, QImage> withAndWithout(QWidget& window, QWidget& hidden, const QRect& area) {
    const QImage with = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    hidden.hide();
    const QImage without = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    hidden.show();
    return {with, without};
}

TEST(ReadoutLabel, ShowsTheFaceOfItsParentBeneathItsText) {
    struct Case {
        const char* what;
        std::function<void(GradientFace&, TReadoutLabel&)> change;
    };
    const Case cases[] = {
        {"as first shown", [](GradientFace&, TReadoutLabel&) {}},
        {"moved", [](GradientFace&, TReadoutLabel& label) { label.move(90, 50); }},
        {"resized", [](GradientFace&, TReadoutLabel& label) { label.resize(110, 30); }},
        {"parent's palette changed",
         [](GradientFace& parent, TReadoutLabel&) {
             QPalette palette = parent.palette();
             palette.setColor(QPalette::Window, Qt::red);
             parent.setPalette(palette);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GradientFace parent;
        parent.resize(240, 120);
        auto* label = new TReadoutLabel(QString(), &parent);
        label->setGeometry(40, 30, 80, 20);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        c.change(parent, *label);
        QCoreApplication::processEvents();
        const auto [with, without] = withAndWithout(parent, *label, label->geometry());
        EXPECT_EQ(with, without);
    }
}

TEST(ReadoutLabel, ANewTextRepaintsTheReadoutAlone) {
    QWidget window;
    window.resize(300, 200);
    auto* group = new QGroupBox(QStringLiteral("Egenskaper"), &window);
    group->setGeometry(10, 10, 220, 150);
    auto* label = new TReadoutLabel(QStringLiteral("0,0"), group);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(100, 50, 65, 13);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);

    PaintCounter groupPaints(group);
    PaintCounter windowPaints(&window);
    PaintCounter labelPaints(label);
    for (int i = 1; i <= 20; ++i) {
        label->setText(QStringLiteral("%1,0").arg(i));
        QTest::qWait(5);
    }
    EXPECT_GE(labelPaints.count, 1);
    EXPECT_EQ(groupPaints.count, 0);
    EXPECT_EQ(windowPaints.count, 0);

    // The last text stands on the group's face as a transparent label's would.
    const auto [with, without] = withAndWithout(*group, *label, label->geometry());
    const QImage text = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Left of the right-aligned text, only the face.
    const QRect blank(0, 0, 10, label->height());
    EXPECT_EQ(with.copy(blank), without.copy(blank));
    EXPECT_NE(with, without); // the text is there
    EXPECT_EQ(text.copy(blank), without.copy(blank));
}

} // namespace
