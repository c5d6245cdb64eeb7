// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11LayerChoice.h"

#include <QtTest>

namespace {

// Runs chooseLayers over stacks of made-up window descriptions and checks which ones it picks for
// one fixed area. The small builders start from a plain viewable window and change one property
// each. The data rows combine them from the top down, and the test hands them out one at a time
// through a callback, so it can also count how many were asked for. Area takes in x 100 to 299 and
// y 100 to 199, and the rows' rectangles are laid out around those numbers.
const QRect Area(100, 100, 200, 100);

WindowBeneath opaque(uint32_t id, const QRect& inside) {
    WindowBeneath w;
    w.window = id;
    w.viewable = true;
    w.inside = inside;
    // The rows take 0 for a visual without a format, so a usable window needs a value other than
    // 0.
    w.format = 1;
    return w;
}

WindowBeneath withAlpha(uint32_t id, const QRect& inside) {
    WindowBeneath w = opaque(id, inside);
    w.alpha = true;
    return w;
}

WindowBeneath unmapped(uint32_t id, const QRect& inside) {
    WindowBeneath w = opaque(id, inside);
    w.viewable = false;
    return w;
}

WindowBeneath shaped(uint32_t id, const QRect& inside, const QRegion& shape) {
    WindowBeneath w = opaque(id, inside);
    w.boundingShape = shape;
    return w;
}

WindowBeneath bordered(uint32_t id, const QRect& inside, int border) {
    WindowBeneath w = opaque(id, inside);
    w.border = border;
    return w;
}

WindowBeneath noFormat(uint32_t id, const QRect& inside) {
    WindowBeneath w = opaque(id, inside);
    w.format = 0;
    return w;
}

} // namespace

Q_DECLARE_METATYPE(WindowBeneath)

// The choice of the windows beneath that make up an area, on plain descriptions of windows.
class tst_X11LayerChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void tst_X11LayerChoice::choice_data() {
    QTest::addColumn<QList<WindowBeneath>>("stack"); // from the top down
    QTest::addColumn<QList<uint32_t>>("layers");
    QTest::addColumn<QRegion>("uncovered");
    QTest::addColumn<bool>("unknown");
    // The count includes the question that finds the stack at its end.
    QTest::addColumn<int>("asked"); // how many windows were looked at

    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("an opaque window covers all: the ones below are never read")
        << QList<WindowBeneath>{opaque(1, screen), opaque(2, screen)} << QList<uint32_t>{1}
        << QRegion() << false << 1;
    // The second window ends at x 49 and y 49, short of Area, which starts at 100. Passing over a
    // window still costs a question, hence 3 asked for one layer.
    QTest::newRow("unmapped and elsewhere windows are passed over")
        << QList<WindowBeneath>{unmapped(1, screen), opaque(2, QRect(0, 0, 50, 50)),
                                opaque(3, screen)}
        << QList<uint32_t>{3} << QRegion() << false << 3;
    QTest::newRow("a translucent window covers nothing")
        << QList<WindowBeneath>{withAlpha(1, screen), opaque(2, screen)} << QList<uint32_t>{1, 2}
        << QRegion() << false << 2;
    // The windows meet at x 200, in the middle of Area, so neither covers it alone.
    QTest::newRow("two windows side by side")
        << QList<WindowBeneath>{opaque(1, QRect(0, 0, 200, 800)),
                                opaque(2, QRect(200, 0, 1080, 800))}
        << QList<uint32_t>{1, 2} << QRegion() << false << 2;
    // The hole, x 150 to 169 and y 120 to 139, lies within the second window, so nothing is left
    // for the third and it is not asked for.
    QTest::newRow("a shaped window shows only its shape: the hole shows the one below")
        << QList<WindowBeneath>{shaped(1, screen, QRegion(screen) - QRect(150, 120, 20, 20)),
                                opaque(2, QRect(140, 110, 40, 40)), opaque(3, screen)}
        << QList<uint32_t>{1, 2} << QRegion() << false << 2;
    // The window takes x 100 to 199 and leaves the right half of Area. Two questions: one for the
    // window, one answered with nothing.
    QTest::newRow("the stack ends: the rest is background")
        << QList<WindowBeneath>{opaque(1, QRect(100, 100, 100, 100))} << QList<uint32_t>{1}
        << QRegion(QRect(200, 100, 100, 100)) << false << 2;
    // One unknown piece gives up the whole choice: no layers, all of Area uncovered, and the
    // opaque window below is not asked for.
    QTest::newRow("a border in the area is unknown")
        << QList<WindowBeneath>{bordered(1, QRect(150, 150, 50, 50), 2), opaque(2, screen)}
        << QList<uint32_t>{} << QRegion(Area) << true << 1;
    // The inside reaches from (90, 90) to (389, 289), so the 2 pixels around it miss Area on all
    // sides.
    QTest::newRow("a border outside the area is no matter")
        << QList<WindowBeneath>{bordered(1, QRect(90, 90, 300, 200), 2)} << QList<uint32_t>{1}
        << QRegion() << false << 1;
    QTest::newRow("a visual without a format is unknown")
        << QList<WindowBeneath>{noFormat(1, screen)} << QList<uint32_t>{} << QRegion(Area) << true
        << 1;
}

void tst_X11LayerChoice::choice() {
    QFETCH(QList<WindowBeneath>, stack);
    QFETCH(QList<uint32_t>, layers);
    QFETCH(QRegion, uncovered);
    QFETCH(bool, unknown);
    QFETCH(int, asked);
    int next = 0;
    const LayerChoice choice = chooseLayers(Area, [&]() -> std::optional<WindowBeneath> {
        if (next == stack.size()) {
            // Counting the empty answer lets `asked` tell a choice that stopped by itself from one
            // that ran out of windows. No further call may follow, as `next` is then past the
            // list.
            ++next;
            return std::nullopt;
        }
        return stack.at(next++);
    });
    QList<uint32_t> chosen;
    for (const BeneathLayer& layer : choice.layers)
        chosen << layer.window;
    QCOMPARE(chosen, layers);
    QCOMPARE(choice.uncovered, uncovered);
    QCOMPARE(choice.unknown, unknown);
    QCOMPARE(next, asked);
}

QTEST_GUILESS_MAIN(tst_X11LayerChoice)
#include "tst_X11LayerChoice.moc"
