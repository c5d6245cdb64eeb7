// SPDX-License-Identifier: GPL-3.0-or-later
// The map's pixel ratio on a real X server whose desktop announces its scale as Xft.dpi
// (set by the test's X session from XFT_DPI): a whole scale is taken as the ratio, a
// fractional one falls back to 1 and the user is told once how to have the map drawn 1:1.
// The window itself is never scaled: one grab pixel per screen pixel.
#include "app/controls/MessageDialog.h"
#include "app/uRingwacht.h"
#include "support/FormControls.h"
#include "support/ScreenForm.h"

#include <QScreen>
#include <QtTest>

class tst_X11PixelRatio : public QObject {
    Q_OBJECT
private slots:
    void autoFollowsXftDpi();
};

void tst_X11PixelRatio::autoFollowsXftDpi() {
    struct Expected {
        int dpi, ratio;
        QString label;
        QStringList adviceParts; // empty: no advice
    };
    const QList<Expected> table{
        {96, 1, "200m", {}},
        {192, 2, QStringLiteral("200m \u00D72"), {}},
        {120, 1, "200m", {"125 %", "80 %"}},
        {144, 1, "200m", {"150 %", "67 %"}},
    };
    const int dpi = qEnvironmentVariableIntValue("XFT_DPI");
    const auto it =
        std::find_if(table.begin(), table.end(), [dpi](const Expected& e) { return e.dpi == dpi; });
    if (it == table.end())
        QSKIP("run with XFT_DPI set to 96, 120, 144 or 192");
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), qreal(dpi));

    QStringList warnings;
    setWarningPresenter([&warnings](const QString& text) { warnings << text; });
    ScreenForm window("[settings]\r\nautomaximize=0\r\n");
    QVERIFY(window.show({100, 60}));
    TForm2& form = *window.form;
    QTRY_VERIFY_WITH_TIMEOUT(!form.recapture().notCaptured(), 5000);
    QCOMPARE(form.devicePixelRatioF(), 1.0);
    QCOMPARE(ui(form).image->grab().size(), ui(form).Image1->size());

    QCOMPARE(form.pixelRatio().ratio(), it->ratio);
    QCOMPARE(form.cacheMarker().radius(), 54 * it->ratio);
    QCOMPARE(ui(form).lbSchaal->text(), it->label);
    QCOMPARE(warnings.size(), it->adviceParts.isEmpty() ? 0 : 1);
    for (const QString& part : it->adviceParts)
        QVERIFY2(warnings.first().contains(part), qPrintable(warnings.first()));

    ui(form).SpeedButton1->click(); // another grab: the advice is given once per start
    QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 5000);
    QCOMPARE(warnings.size(), it->adviceParts.isEmpty() ? 0 : 1);
    setWarningPresenter({});
}

QTEST_MAIN(tst_X11PixelRatio)
#include "tst_X11PixelRatio.moc"
