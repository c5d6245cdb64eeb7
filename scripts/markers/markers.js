// The cache markers of the marker pages: three kinds of 16 x 16 icon (a rounded square in the
// kind's colour with a white glyph, transparent around it), drawn on a canvas, and their
// places: about one per 45 x 45 CSS pixels of the view, at least 22 apart, each at a
// fractional position, from a fixed seed so that every rendering of a page is the same.
'use strict';

function markerIcon(kind) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 16;
    const g = canvas.getContext('2d');
    const body = ['rgb(2,135,64)', 'rgb(30,90,200)', 'rgb(230,170,10)'][kind];
    g.fillStyle = '#ffffff';
    g.beginPath();
    g.roundRect(1, 1, 14, 14, 3);
    g.fill();
    g.fillStyle = body;
    g.beginPath();
    g.roundRect(2, 2, 12, 12, 2);
    g.fill();
    g.fillStyle = '#ffffff';
    if (kind === 0) { // a box
        g.fillRect(5, 5, 6, 6);
        g.fillStyle = body;
        g.fillRect(6, 6, 4, 4);
    } else if (kind === 1) { // a question mark
        g.fillRect(5, 4, 6, 2);
        g.fillRect(9, 5, 2, 3);
        g.fillRect(7, 7, 2, 3);
        g.fillRect(7, 11, 2, 2);
    } else { // a cross
        for (let i = 0; i < 7; ++i) {
            g.fillRect(4 + i, 4 + i, 2, 2);
            g.fillRect(10 - i, 4 + i, 2, 2);
        }
    }
    return canvas;
}

// [{kind, x, y}]: the markers' centres in CSS pixels of a view `width` x `height`, kept
// `border` pixels from its edges.
function markerPlaces(width, height, border, seed) {
    let state = seed >>> 0;
    const random = () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
    const places = [];
    const wanted = Math.round(width * height / 2000);
    for (let attempt = 0; attempt < wanted * 30 && places.length < wanted; ++attempt) {
        const x = border + random() * (width - 2 * border);
        const y = border + random() * (height - 2 * border);
        if (places.every(p => Math.max(Math.abs(p.x - x), Math.abs(p.y - y)) >= 22))
            places.push({kind: Math.floor(random() * 3), x, y});
    }
    return places;
}

// Run by node: prints the places of `markerPlaces(width, height, 12, seed)` as a test's
// markers.txt, one "kind x y" line per marker, x and y its top left in CSS pixels.
if (typeof module !== 'undefined' && require.main === module) {
    const [width, height, seed] = process.argv.slice(2).map(Number);
    for (const p of markerPlaces(width, height, 12, seed))
        console.log(p.kind + ' ' + (p.x - 8) + ' ' + (p.y - 8));
}
