// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class MapPixelRatio;

// The map scale, chosen from its sources: one of the seven steps of the scale track bar
// (moved there, or the zoom level the zoom link reads), in metres per map pixel, the circles'
// radius then in map pixels times the map's pixel ratio; or a scale taken on the screen (a
// distance over its length in screen pixels), read off the map's scale bar or measured by
// hand. A scale bar's reading holds until a step is chosen, a measurement is made or no bar
// is found any more (the step serves again); a measurement holds until a step is chosen or a
// scale bar is read.
//
// It tells what the scale label and the track bar show (scaleShown), and the radius of the
// safety circles in screen pixels each time it changes (radiusChanged). A change of the map's
// pixel ratio changes the radius of a step and is shown.
//
// The scale is a guess while the step serves and nobody chose it: the step of start-up
// (setScaleMeters), also when it serves again after a scale bar is lost. A step chosen (the
// user's move of the track bar, or the zoom level the zoom link reads), a measurement or a
// scale bar read ends the guess (guessChanged).
class MapScale : public QObject {
    Q_OBJECT
public:
    explicit MapScale(const MapPixelRatio& pixelRatio, QObject* parent = nullptr);

    enum class Source { Step, Measured, ScaleBar };

    // The step's scale in metres: 5, 10, 20, 50, 100, 200 or 400.
    int scaleMeters() const { return m_scaleMeters; }
    // The program's own step (start-up's 200 m): nobody chose it, so while it serves the
    // scale is a guess.
    void setScaleMeters(int meters);
    Source source() const { return m_source; }
    // Metres per map pixel of the step; metres per screen pixel of a scale taken on the screen.
    double metersPerPixel() const;
    int radius() const; // of the circles in screen pixels
    // The radius in screen pixels of a circle of `meters`, rounded as the rule's circle is.
    int radiusOf(double meters) const;
    // Metres per screen pixel: of a scale taken on the screen as it is, of the step over the
    // map's pixel ratio.
    double metersPerScreenPixel() const;
    // Where the scale in use comes from, in words: "schaalbalk 200 m", "gemeten", "stap
    // 200m", or "niet gemeten (stap 200m)" while it is a guess.
    QString sourceText() const;
    // The scale in use is the step, and neither the user nor the zoom link chose it: the
    // circles may be far off. True from construction until a source measures or a step is
    // chosen.
    bool isGuess() const { return m_source == Source::Step && !m_stepChosen; }

    // A step of the scale chosen (the user's move of the track bar to position 1 to 7, or a
    // zoom level read): the scale follows and is shown, and is no guess. The track bar's
    // position set by the program to show a scale does not come here. A position outside 1
    // to 7 keeps the scale and whether it is a guess.
    void chooseStep(int position);
    // The same for the zoom level the zoom link read: the scale's source says so.
    void chooseZoomStep(int level);

    // `meters` measured as `pixels` screen pixels long (both above zero): the scale follows
    // and is shown.
    void setMeasuredScale(double meters, double pixels);

    // A scale bar read: `meters` drawn `pixels` screen pixels long, `reading` as shown
    // ("200 m = 123 px"). A scale within 2 % of a scale bar's scale in use keeps that one.
    void setScaleBarScale(double meters, double pixels, const QString& reading);

    // No scale bar was found: a scale bar's scale gives way to the step; the label says so.
    // The step is a guess again unless it was chosen (chooseStep) since the program last
    // set it (setScaleMeters).
    void scaleBarMissing();

    // Tells the scale and the pixel ratio as they are (scaleShown).
    void showScale();

signals:
    // The track bar position of the scale (0 when it is none of the steps), the label's
    // caption ("200m", "200m ×2", "gemeten", "balk") and its hint: where the scale came from.
    void scaleShown(int position, const QString& caption, const QString& hint);
    // The circles' radius in screen pixels, when it is no more the one told before.
    void radiusChanged(int radius);
    // Whether the scale is a guess (isGuess), each time it is no more the one told before;
    // at construction it is one, and nothing is told of it then. Told before scaleShown of
    // the same change.
    void guessChanged(bool guess);

private:
    void takeScale(Source source, double meters, double pixels);
    void tellRadius();
    void tellGuess();

    const MapPixelRatio& m_pixelRatio;
    int m_scaleMeters = 0;
    Source m_source = Source::Step;
    bool m_stepFromZoom = false; // the step is the zoom link's
    double m_measuredMeters = 0;
    double m_measuredPixels = 0;
    QString m_reading;              // of the scale bar in use
    bool m_scaleBarMissing = false; // the last look for a scale bar found none
    int m_toldRadius = 0;
    bool m_stepChosen = false; // the step was chosen, not set by the program
    bool m_toldGuess = true;
};
