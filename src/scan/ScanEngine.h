#pragma once

#include <QImage>
#include <QRect>

class Bitmap;

// The scan loop: searches a rectangle of scan positions of the capture for the slots'
// templates. A scan position (x, y) is the top left of a 16 x 16 window: template pixel
// (i, j) lies over capture pixel (x + i, y + j). Only the core square, template pixels
// `margin` to 16 - `margin` on both axes, is compared, the probe pixel (margin, margin) first;
// colours must be equal (red, green and blue). A template pixel that does not exist (an empty
// template, or one too small for the core square) matches nothing, and neither does a
// capture pixel outside the capture.
//
// Columns are the outer loop, rows the inner one. After each column the host pumps the
// event loop and may stop the scan; the capture, the templates and the search flags are read
// afresh after every pump and after every hit, so what a hit draws into the capture is seen
// by every position tested after it.

// The side of the window a scan position names.
constexpr int TemplateSide = 16;

struct ScanRegion {
    int x0, x1, y0, y1; // scan positions, inclusive
};

// What a scan needs of the window it runs in.
class ScanHost {
public:
    virtual ~ScanHost() = default;
    virtual const QImage& capture() = 0; // Format_RGB32
    virtual const Bitmap& slotTemplate(int slot) = 0;
    virtual bool slotSearched(int slot) = 0; // the search flag of an icon slot
    virtual void columnStarted(int x) = 0;
    // A hit's action; may throw. Returns the part of the capture it changed (an empty
    // rectangle when it drew nothing), so the scan knows which pixels to read again.
    virtual QRect hit(int slot, int x, int y) = 0;
    virtual bool columnDone() = 0; // pump events; false ends the scan
};

struct ScanOptions {
    int margin = 4;           // at most 8, so the core square holds at least its probe pixel
    bool stopAtFirst = false; // icon slots: one hit per position; zoom: one per column
    bool zoomMode = false;    // search the zoom slot only
};

void scanArea(const ScanRegion& region, const ScanOptions& options, ScanHost& host);
