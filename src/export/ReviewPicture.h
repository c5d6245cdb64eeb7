#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class CaptureImage;

// A picture of the planned spot's surroundings for the reviewer, beside the specified
// RingwachtTemp.bmp: the part of the view under the grid rectangle with its circles, the
// own points' blue circles and the most-room mark drawn on it, and under it a strip that
// says how to read it: a scale bar of the scale in use, the radius, the scale's source and
// the date and time.

struct ReviewFacts {
    QRect area;              // the part of the view shown, in view pixels
    QList<QPoint> ownPoints; // in view pixels
    bool roomMarked = false;
    QPoint roomSpot;           // in view pixels
    QString roomText;          // "meeste ruimte: 245 m", or why there is none; empty: nothing
    double metersPerPixel = 0; // of the screen, at the scale in use
    double radiusMeters = 161;
    QString scaleSource; // "schaalbalk 200 m", "gemeten", ...
    QDateTime when;
};

// `part` is the view's pixels of `facts.area`, with the circles.
QImage reviewPicture(const QImage& part, const ReviewFacts& facts);

// A round length for the picture's scale bar: 1, 2 or 5 times a power of ten metres, the
// longest that takes at most `maxPixels` pixels at `metersPerPixel`; 0 when none fits.
double scaleBarMeters(double metersPerPixel, int maxPixels);

// The review picture's file in `folder`: "Ringwacht <date> <time>.png" at `when`, with " (2)",
// " (3)", ... before the extension while a file of that name exists, so no earlier picture
// is ever written over.
QString reviewFileName(const QString& folder, const QDateTime& when);

// Saves the review picture of `grid` (capture coordinates) of `image`'s view, with `facts`
// (their area taken from `grid`), as a new file in `folder` (reviewFileName), written whole
// or not at all. Returns the file's path; raises EFileError when it cannot be written.
QString saveReviewPicture(const CaptureImage& image, const QRect& grid, const ReviewFacts& facts,
                          const QString& folder);
